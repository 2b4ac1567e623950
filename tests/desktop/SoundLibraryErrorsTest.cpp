// The sound library's errors stay off the terminal and reach the log category developers
// turn on: the real libasound, asked for a device that exists nowhere.

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <QLoggingCategory>
#include <QString>
#include <QStringList>
#include <cstdio>

#include "desktop/SoundLibraryErrors.h"

namespace lanpo::desktop {
namespace {

// Every message the Qt handler receives during a test, as "category: message"; SetUp clears it, so
// each test starts with an empty list.
QStringList g_logged;

// Installed as the Qt message handler; it drops the message type, so a debug line counts the same
// as a warning.
void record(QtMsgType, const QMessageLogContext& context, const QString& message) {
    g_logged << QString::fromLatin1(context.category) + QStringLiteral(": ") + message;
}

class SoundLibraryErrorsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The handle keeps libasound loaded for the whole test, and TearDown closes it; without
        // the library the test is skipped rather than failed.
        m_alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
        if (m_alsa == nullptr) GTEST_SKIP() << "no libasound on this system";
        quietSoundLibraryErrors();
        g_logged.clear();
        m_previous = qInstallMessageHandler(record);
    }

    void TearDown() override {
        // A skipped SetUp installed no handler and set no rules, so there is nothing to restore.
        if (m_alsa == nullptr) return;
        qInstallMessageHandler(m_previous);
        // Empty filter rules undo the debug rule the second test turns on, so tests that run later
        // see the category's default.
        QLoggingCategory::setFilterRules({});
        dlclose(m_alsa);
    }

    // What opening a device of no sound card writes to the terminal (standard error).
    std::string terminalWhileOpeningNoDevice() {
        using Open = int (*)(void**, const char*, int, int);
        // snd_pcm_open is reached only through the dlopen handle, with its signature written out
        // as Open.
        auto open = reinterpret_cast<Open>(dlsym(m_alsa, "snd_pcm_open"));
        std::FILE* captured = std::tmpfile();
        // Flushing before the redirect keeps earlier buffered output out of the capture; the flush
        // after the open pushes anything the library buffered into the file.
        std::fflush(stderr);
        // A duplicate of the terminal's descriptor lets standard error be put back after the
        // capture.
        const int terminal = dup(STDERR_FILENO);
        dup2(fileno(captured), STDERR_FILENO);
        void* pcm = nullptr;
        // A negative return means the open failed, which is expected for a device name that
        // nothing defines.
        EXPECT_LT(open(&pcm, "lanpo_no_such_device", 0, 0), 0);
        std::fflush(stderr);
        dup2(terminal, STDERR_FILENO);
        close(terminal);
        // Writing left the file position at the end, so the capture is read from the start.
        std::rewind(captured);
        std::string text;
        for (int c = std::fgetc(captured); c != EOF; c = std::fgetc(captured)) text += char(c);
        std::fclose(captured);
        return text;
    }

    void* m_alsa = nullptr;
    QtMessageHandler m_previous = nullptr;
};

TEST_F(SoundLibraryErrorsTest, StayOffTheTerminalAndOutOfTheLogUnlessAskedFor) {
    EXPECT_EQ(terminalWhileOpeningNoDevice(), "");
    EXPECT_TRUE(g_logged.isEmpty()) << g_logged.join(u'\n').toStdString();
}

TEST_F(SoundLibraryErrorsTest, ReachTheLogWhenTheDeveloperTurnsItOn) {
    QLoggingCategory::setFilterRules(QStringLiteral("lanpo.sound.alsa.debug=true"));
    EXPECT_EQ(terminalWhileOpeningNoDevice(), "");
    // ASSERT stops the test here, so the two contains checks do not also fail against an empty
    // log.
    ASSERT_FALSE(g_logged.isEmpty());
    EXPECT_TRUE(g_logged.join(u'\n').contains(QStringLiteral("lanpo.sound.alsa: ")));
    EXPECT_TRUE(g_logged.join(u'\n').contains(QStringLiteral("lanpo_no_such_device")))
        << g_logged.join(u'\n').toStdString();
}

}  // namespace
}  // namespace lanpo::desktop
