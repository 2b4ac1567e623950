// The memory anchor of the engine the client is built on: a bare QWebEngineView on the same
// page with Qt's defaults (no flags of the client's, the engine's own process model and
// helper), built with the same compiler, flags and Qt as the client. The page plays without
// a click, as it does in the client.

#include <unistd.h>
#include <QApplication>
#include <QUrl>
#include <QWebEngineSettings>
#include <QWebEngineView>

int main(int argc, char** argv) {
    // The engine refuses its sandbox to root: the benchmarks run as root here, as the tests do.
    if (::geteuid() == 0) {
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    }
    QApplication app(argc, argv);
    if (argc < 2) return 2;
    QWebEngineView view;
    view.setWindowTitle(QStringLiteral("bench-bare-webengine-view"));
    view.settings()->setAttribute(QWebEngineSettings::PlaybackRequiresUserGesture, false);
    view.resize(536, 370);
    view.load(QUrl(QString::fromLocal8Bit(argv[1])));
    view.show();
    return QApplication::exec();
}
