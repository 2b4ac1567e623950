#include "platform/qt/browser/BrowserProfile.h"

#include <QDir>
#include <QStandardPaths>
#include <QStringList>
#include <QWebEngineProfile>

#include "platform/qt/Diagnostics.h"
#include "platform/qt/browser/PageDownloads.h"
#include "platform/qt/os/PrivateFolder.h"

namespace lanpo::qt::browser {

namespace {

constexpr char kProgramFolder[] = "lanpo-musicbox";
constexpr qint64 kCacheBytes = 50LL * 1024 * 1024;

// The program's folders for the user alone: `base`/lanpo-musicbox, then each of `leaves`
// inside it. `base` (the user's data or cache folder) is made with the usual rights when
// missing. The last folder's path, or what could not be used, in `failed`.
QString privateFolder(QStandardPaths::StandardLocation base, const QStringList& leaves,
                      QString* failed) {
    const QString root = QStandardPaths::writableLocation(base);
    if (root.isEmpty() || !QDir().mkpath(root)) {
        *failed = root.isEmpty() ? QStringLiteral("the user's data and cache folders") : root;
        return {};
    }
    QString path = root + QLatin1Char('/') + QLatin1String(kProgramFolder);
    for (const QString& leaf : QStringList{QString()} + leaves) {
        if (!leaf.isEmpty()) path += QLatin1Char('/') + leaf;
        if (!os::makePrivateFolder(path)) {
            *failed = path;
            return {};
        }
    }
    return path;
}

// Said once: the run goes on, only without what the profile would have kept.
QWebEngineProfile* inMemoryProfile(const QString& failed) {
    printNote(QStringLiteral("%1 cannot be made or is not a folder of this user alone; the "
                             "browser keeps no logins or site data after this run")
                  .arg(failed));
    return new QWebEngineProfile();
}

QWebEngineProfile* makeProfile() {
    QString failed;
    const QString storage =
        privateFolder(QStandardPaths::GenericDataLocation, {QStringLiteral("profile")}, &failed);
    if (storage.isEmpty()) return inMemoryProfile(failed);
    const QString cache = privateFolder(QStandardPaths::GenericCacheLocation, {}, &failed);
    if (cache.isEmpty()) return inMemoryProfile(failed);
    auto* profile = new QWebEngineProfile(QLatin1String(kProgramFolder));
    profile->setPersistentStoragePath(storage);
    profile->setCachePath(cache);
    profile->setHttpCacheType(QWebEngineProfile::DiskHttpCache);
    profile->setHttpCacheMaximumSize(kCacheBytes);
    // As a browser does: cookies meant to last are kept, a session's end with the run.
    profile->setPersistentCookiesPolicy(QWebEngineProfile::AllowPersistentCookies);
    return profile;
}

}  // namespace

BrowserProfile::BrowserProfile(const PageDownloadTexts& texts, TellUser tellUser)
    : m_texts(texts), m_tellUser(std::move(tellUser)) {}

BrowserProfile::~BrowserProfile() { delete m_profile; }

QWebEngineProfile* BrowserProfile::get() {
    if (m_profile == nullptr) {
        m_profile = makeProfile();
        new PageDownloads(m_profile, m_texts, m_tellUser);
    }
    return m_profile;
}

}  // namespace lanpo::qt::browser
