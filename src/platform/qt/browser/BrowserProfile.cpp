#include "platform/qt/browser/BrowserProfile.h"

#include <QDir>
#include <QStandardPaths>
#include <QStringList>
#include <QWebEngineProfile>
#include <chrono>
#include <optional>

#include "platform/qt/Diagnostics.h"
#include "platform/qt/browser/PageDownloads.h"
#include "platform/qt/os/FileCloseWait.h"
#include "platform/qt/os/PrivateFolder.h"

namespace lanpo::qt::browser {

namespace {

constexpr char kProgramFolder[] = "lanpo-musicbox";
constexpr qint64 kCacheBytes = 50LL * 1024 * 1024;
// How long the program's end waits for the engine to write the profile's cookies.
constexpr std::chrono::milliseconds kCookieWriteLimit{2000};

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

// The engine writes the cookies set since its last write (every 30 seconds) when the
// profile's network side closes. That happens on a thread of the engine's own that its end
// does not wait for: the cookies of the last seconds (a login just made) are kept only if
// the close comes before the engine stops. The cookie file let go says it has come.
BrowserProfile::~BrowserProfile() {
    if (m_profile == nullptr) return;
    std::optional<os::FileCloseWait> cookiesWritten;
    if (!m_profile->isOffTheRecord())
        cookiesWritten.emplace(m_profile->persistentStoragePath() + QStringLiteral("/Cookies"));
    delete m_profile;
    if (cookiesWritten && !cookiesWritten->wait(kCookieWriteLimit))
        printNote(QStringLiteral("the browser's cookies of the last seconds may not be kept"));
}

QWebEngineProfile* BrowserProfile::get() {
    if (m_profile == nullptr) {
        m_profile = makeProfile();
        new PageDownloads(m_profile, m_texts, m_tellUser);
    }
    return m_profile;
}

}  // namespace lanpo::qt::browser
