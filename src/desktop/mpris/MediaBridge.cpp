#include "desktop/mpris/MediaBridge.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QUrl>
#include <QWebChannel>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineView>
#include <utility>

#include "desktop/mpris/PageEndpoint.h"
#include "desktop/mpris/PageReport.h"
#include "platform/qt/browser/ServiceSite.h"

namespace lanpo::desktop::mpris {

namespace {

// A script world of the bridge's own: the relay's globals (the web channel among them) are
// out of the page's reach, and out of the way of other scripts of the client.
constexpr quint32 kRelayWorld = QWebEngineScript::UserWorld + 1;

QString resourceText(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(file.readAll());
}

// Each script file is one function expression taking the event name; the call is added here.
QWebEngineScript script(const QString& name, const QString& source, quint32 world) {
    QWebEngineScript script;
    script.setName(name);
    script.setSourceCode(source);
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setWorldId(world);
    script.setRunsOnSubFrames(false);
    return script;
}

// Different for every page, so that no page can count on the name or mimic it.
QString newEventName() {
    QRandomGenerator* random = QRandomGenerator::system();
    return QStringLiteral("lanpo-media-") + QString::number(random->generate64(), 36) +
           QString::number(random->generate64(), 36);
}

// The site as the scripts check it (PageSite.js): the web host's name as a document's
// location gives it (ASCII, IPv6 addresses in brackets), and its registrable domain.
QString siteArgument(const QString& webHost) {
    QString host = qt::browser::serviceSiteHost(webHost);
    if (host.contains(QLatin1Char(':'))) host = QLatin1Char('[') + host + QLatin1Char(']');
    const QJsonObject site{{QStringLiteral("host"), host},
                           {QStringLiteral("domain"), qt::browser::serviceSiteDomain(webHost)}};
    return QString::fromUtf8(QJsonDocument(site).toJson(QJsonDocument::Compact));
}

// The call each script file (one function expression) is completed with: the event name,
// and whether the document is of the service's site.
QString scriptCall(const QString& eventName, const QString& webHost) {
    return QStringLiteral("(\"%1\", %2(%3));\n")
        .arg(eventName, resourceText(QStringLiteral(":/lanpo/mpris/PageSite.js")),
             siteArgument(webHost));
}

QString actionName(PageCommand::Kind kind) {
    switch (kind) {
        case PageCommand::Kind::Play:
            return QStringLiteral("play");
        case PageCommand::Kind::Pause:
            return QStringLiteral("pause");
        case PageCommand::Kind::Stop:
            return QStringLiteral("stop");
        case PageCommand::Kind::SeekTo:
            return QStringLiteral("seekto");
        case PageCommand::Kind::NextTrack:
            return QStringLiteral("nexttrack");
        case PageCommand::Kind::PreviousTrack:
            return QStringLiteral("previoustrack");
        case PageCommand::Kind::SetVolume:
            return QStringLiteral("volume");
    }
    return {};
}

}  // namespace

MediaBridge::MediaBridge(QWebEnginePage* page, QString webHost)
    : MediaLink(page), m_page(page), m_webHost(std::move(webHost)) {
    m_endpoint = new PageEndpoint([this](const QString& json) { received(json); }, this);
    auto* channel = new QWebChannel(this);
    channel->registerObject(QStringLiteral("lanpoMedia"), m_endpoint);
    page->setWebChannel(channel, kRelayWorld);

    const QString call = scriptCall(newEventName(), m_webHost);
    page->scripts().insert(script(QStringLiteral("lanpo-media-hook"),
                                  resourceText(QStringLiteral(":/lanpo/mpris/PageHook.js")) + call,
                                  QWebEngineScript::MainWorld));
    page->scripts().insert(
        script(QStringLiteral("lanpo-media-relay"),
               resourceText(QStringLiteral(":/qtwebchannel/qwebchannel.js")) + QLatin1Char('\n') +
                   resourceText(QStringLiteral(":/lanpo/mpris/PageRelay.js")) + call,
               kRelayWorld));

    // The fallback's title is the document's; the relay does not watch it.
    connect(page, &QWebEnginePage::titleChanged, this, [this] { m_titleSyncs.changed(); });
    connect(page, &QWebEnginePage::urlChanged, this, &MediaBridge::urlChanged);
    // A crashed page plays nothing until it loads again (and reports then).
    connect(page, &QWebEnginePage::renderProcessTerminated, this, [this] {
        m_latestReport.clear();
        deliver(PageSnapshot{});
    });
}

void MediaBridge::send(const PageCommand& command) {
    emit m_endpoint->command(actionName(command.kind), command.value);
}

void MediaBridge::sync() {
    if (onServiceSite()) emit m_endpoint->command(QStringLiteral("sync"), 0);
}

bool MediaBridge::onServiceSite() const {
    return qt::browser::isServiceSite(m_page->url(), m_webHost);
}

// Only the latest report of a burst is read, and that only once its turn has come.
void MediaBridge::received(const QString& json) {
    if (!onServiceSite()) return;
    m_latestReport = json;
    m_reports.changed();
}

void MediaBridge::readLatestReport() {
    const QString json = std::exchange(m_latestReport, QString());
    if (json.isEmpty() || !onServiceSite()) return;
    if (const std::optional<PageSnapshot> snapshot = parsePageReport(json)) deliver(*snapshot);
}

// Another site in the page plays nothing for the desktop, whatever the service's page last
// said.
void MediaBridge::urlChanged(const QUrl& url) {
    if (qt::browser::isServiceSite(url, m_webHost)) return;
    m_latestReport.clear();
    deliver(PageSnapshot{});
}

void MediaBridge::deliver(const PageSnapshot& snapshot) {
    if (m_onSnapshot) m_onSnapshot(snapshot);
}

}  // namespace lanpo::desktop::mpris

// The engine module's entry (see platform/qt/modules/ProgramModule).
extern "C" Q_DECL_EXPORT lanpo::desktop::mpris::MediaLink* lanpoMediaLink(QWidget* view,
                                                                          const QString& webHost) {
    auto* browser = qobject_cast<QWebEngineView*>(view);
    return browser != nullptr ? new lanpo::desktop::mpris::MediaBridge(browser->page(), webHost)
                              : nullptr;
}
