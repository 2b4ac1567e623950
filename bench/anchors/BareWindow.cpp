// The start-up anchor: the least a Qt Widgets program does to put a window on screen, built
// with the same compiler, flags and Qt as the client. The benchmarks compare the client's
// splash with it.

#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("bench-bare-window"));
    window.resize(536, 370);
    window.show();
    return QApplication::exec();
}
