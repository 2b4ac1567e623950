#include "desktop/mpris/MediaBridge.h"

#include <QFile>
#include <QRandomGenerator>
#include <QWebChannel>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineView>

#include "desktop/mpris/PageEndpoint.h"
#include "desktop/mpris/PageReport.h"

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

MediaBridge::MediaBridge(QWebEnginePage* page) : MediaLink(page) {
    m_endpoint = new PageEndpoint([this](const QString& json) { received(json); }, this);
    auto* channel = new QWebChannel(this);
    channel->registerObject(QStringLiteral("lanpoMedia"), m_endpoint);
    page->setWebChannel(channel, kRelayWorld);

    const QString call = QStringLiteral("(\"%1\");\n").arg(newEventName());
    page->scripts().insert(script(QStringLiteral("lanpo-media-hook"),
                                  resourceText(QStringLiteral(":/lanpo/mpris/PageHook.js")) + call,
                                  QWebEngineScript::MainWorld));
    page->scripts().insert(
        script(QStringLiteral("lanpo-media-relay"),
               resourceText(QStringLiteral(":/qtwebchannel/qwebchannel.js")) + QLatin1Char('\n') +
                   resourceText(QStringLiteral(":/lanpo/mpris/PageRelay.js")) + call,
               kRelayWorld));

    // The fallback's title is the document's; the relay does not watch it.
    connect(page, &QWebEnginePage::titleChanged, this,
            [this] { emit m_endpoint->command(QStringLiteral("sync"), 0); });
    // A crashed page plays nothing until it loads again (and reports then).
    connect(page, &QWebEnginePage::renderProcessTerminated, this,
            [this] { deliver(PageSnapshot{}); });
}

void MediaBridge::send(const PageCommand& command) {
    emit m_endpoint->command(actionName(command.kind), command.value);
}

void MediaBridge::received(const QString& json) {
    if (const std::optional<PageSnapshot> snapshot = parsePageReport(json)) deliver(*snapshot);
}

void MediaBridge::deliver(const PageSnapshot& snapshot) {
    if (m_onSnapshot) m_onSnapshot(snapshot);
}

}  // namespace lanpo::desktop::mpris

// The engine module's entry (see platform/qt/modules/ProgramModule).
extern "C" Q_DECL_EXPORT lanpo::desktop::mpris::MediaLink* lanpoMediaLink(QWidget* view) {
    auto* browser = qobject_cast<QWebEngineView*>(view);
    return browser != nullptr ? new lanpo::desktop::mpris::MediaBridge(browser->page()) : nullptr;
}
