// The player between the page and the bus, on a clock of the test's: commands reach the page
// only while one is attached, positions move on with the clock, and each report of the page
// tells the desktop what changed and whether it was a seek.

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <vector>

#include "desktop/mpris/MprisPlayer.h"

namespace lanpo::desktop::mpris {
namespace {

using Kind = PageCommand::Kind;

class MprisPlayerTest : public ::testing::Test {
protected:
    MprisPlayerTest() {
        m_player.setCommandSink([this](const PageCommand& c) { m_sent.push_back(c); });
    }

    // The stand-in player page, `at` seconds into its first track.
    static PageSnapshot page(SessionPlayback playback, double at, int seeks = 0) {
        return {.metadata = SessionMetadata{.title = QStringLiteral("晨光小调")},
                .playbackState = playback,
                .handlers = {.play = true, .pause = true, .seekTo = true, .nextTrack = true},
                .position = PositionState{.durationS = 24, .positionS = at},
                .seeks = seeks};
    }

    qint64 m_nowMs = 1'000;
    int m_raised = 0;
    int m_quit = 0;
    MprisPlayer m_player{[this] { return m_nowMs; },
                         {.raise = [this] { ++m_raised; }, .quit = [this] { ++m_quit; }}};
    std::vector<PageCommand> m_sent;
    QSignalSpy m_changes{&m_player, &MprisPlayer::propertiesChanged};
    QSignalSpy m_seeks{&m_player, &MprisPlayer::seeked};
};

TEST_F(MprisPlayerTest, SignalsOnlyWhatAReportChanged) {
    m_player.applySnapshot(page(SessionPlayback::Playing, 0));
    ASSERT_EQ(m_changes.size(), 1);
    const QVariantMap first = m_changes.takeFirst().at(0).toMap();
    EXPECT_EQ(first.value(QStringLiteral("PlaybackStatus")), QVariant(QStringLiteral("Playing")));
    EXPECT_TRUE(first.contains(QStringLiteral("Metadata")));
    EXPECT_EQ(first.value(QStringLiteral("CanGoNext")), QVariant(true));

    m_nowMs += 1'000;
    m_player.applySnapshot(page(SessionPlayback::Playing, 1.0));
    EXPECT_EQ(m_changes.size(), 0);
    EXPECT_EQ(m_seeks.size(), 0);

    m_player.applySnapshot(page(SessionPlayback::Paused, 1.0));
    ASSERT_EQ(m_changes.size(), 1);
    EXPECT_EQ(m_changes.takeFirst().at(0).toMap(),
              (QVariantMap{{QStringLiteral("PlaybackStatus"), QStringLiteral("Paused")}}));
}

TEST_F(MprisPlayerTest, PlayPauseFollowsThePagesState) {
    m_player.applySnapshot(page(SessionPlayback::Playing, 2.0));
    m_player.playPause();
    m_player.applySnapshot(page(SessionPlayback::Paused, 2.0));
    m_player.playPause();
    EXPECT_EQ(m_sent, (std::vector<PageCommand>{{.kind = Kind::Pause}, {.kind = Kind::Play}}));
}

TEST_F(MprisPlayerTest, PositionAndSeekMoveOnWithTheClock) {
    m_player.applySnapshot(page(SessionPlayback::Playing, 3.0));
    m_nowMs += 2'000;
    EXPECT_EQ(m_player.positionUs(), 5'000'000);
    m_player.seek(1'000'000);
    ASSERT_EQ(m_sent.size(), 1u);
    EXPECT_EQ(m_sent[0], (PageCommand{.kind = Kind::SeekTo, .value = 6.0}));

    // The page reports where the seek took it: the desktop hears of it.
    m_player.applySnapshot(page(SessionPlayback::Playing, 6.0, 1));
    ASSERT_EQ(m_seeks.size(), 1);
    EXPECT_EQ(m_seeks.takeFirst().at(0).toLongLong(), 6'000'000);
}

TEST_F(MprisPlayerTest, AJumpOfThePageIsASeek) {
    m_player.applySnapshot(page(SessionPlayback::Playing, 3.0));
    m_nowMs += 1'000;
    m_player.applySnapshot(page(SessionPlayback::Playing, 15.0));
    ASSERT_EQ(m_seeks.size(), 1);
    EXPECT_EQ(m_seeks.takeFirst().at(0).toLongLong(), 15'000'000);
}

TEST_F(MprisPlayerTest, WithoutAPageCommandsGoNowhere) {
    m_player.setCommandSink({});
    m_player.applySnapshot(page(SessionPlayback::Playing, 3.0));
    m_player.playPause();
    m_player.next();
    EXPECT_TRUE(m_sent.empty());
}

// Each goes to its own request of the program, and to nothing of the page.
TEST_F(MprisPlayerTest, RaiseAndQuitAskTheProgram) {
    m_player.applySnapshot(page(SessionPlayback::Playing, 1.0));
    m_player.raise();
    EXPECT_EQ(m_raised, 1);
    EXPECT_EQ(m_quit, 0);
    m_player.quit();
    EXPECT_EQ(m_raised, 1);
    EXPECT_EQ(m_quit, 1);
    EXPECT_TRUE(m_sent.empty());
}

}  // namespace
}  // namespace lanpo::desktop::mpris
