// The Qt-side tests run offscreen, with one application object for all of them. Sound goes
// to a server that does not exist: these tests need to be the same on every machine (the
// real chime is played in the end-to-end tests).

#include <gtest/gtest.h>

#include <QApplication>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("PULSE_SERVER", "unix:/nonexistent/lanpo-test-pulse");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
