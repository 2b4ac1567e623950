// The pace of the page's reports and of the player's signals, on a clock of the test's: a
// change goes at once when nothing went in the last interval, faster ones wait for its end
// and go as one, and the last state of a burst always goes.

#include <gtest/gtest.h>

#include <QVariantMap>
#include <optional>
#include <ostream>
#include <utility>
#include <vector>

#include "desktop/mpris/CoalescedChanges.h"
#include "platform/qt/Pace.h"

namespace lanpo::desktop::mpris {
namespace {

// The test's time, from 0: wake-ups asked for run when the clock passes them.
class TestTime {
public:
    qint64 now() const { return m_nowMs; }
    void wakeAfter(qint64 delayMs) {
        ASSERT_FALSE(m_wakeAtMs) << "a second wake-up while one is due";
        ASSERT_GT(delayMs, 0);
        m_wakeAtMs = m_nowMs + delayMs;
    }
    // Runs `apply(i)` at atMs[i] for each i in turn, then goes on long enough for any
    // wake-up still due; `wake` is what a wake-up runs.
    template <typename Apply, typename Wake>
    void replay(const std::vector<qint64>& atMs, Apply apply, Wake wake) {
        for (std::size_t i = 0; i < atMs.size(); ++i) {
            runTo(atMs[i], wake);
            apply(i);
        }
        runTo(100'000, wake);
    }

private:
    template <typename Wake>
    void runTo(qint64 ms, Wake wake) {
        if (m_wakeAtMs && *m_wakeAtMs <= ms) {
            m_nowMs = *std::exchange(m_wakeAtMs, std::nullopt);
            wake();
        }
        m_nowMs = ms;
    }

    qint64 m_nowMs = 0;
    std::optional<qint64> m_wakeAtMs;
};

struct BurstCase {
    const char* name;
    qint64 intervalMs;
    std::vector<qint64> changesAtMs;  // in order
    // When flushes happen, and the number of the latest change each carried.
    std::vector<std::pair<qint64, int>> flushes;
};

void PrintTo(const BurstCase& c, std::ostream* out) { *out << c.name; }

class PaceTest : public ::testing::TestWithParam<BurstCase> {};

TEST_P(PaceTest, FlushesAtOnceOrAtTheIntervalsEndWithTheLatest) {
    const BurstCase& c = GetParam();
    TestTime time;
    int latest = -1;
    std::vector<std::pair<qint64, int>> flushes;
    qt::Pace pace(
        c.intervalMs, [&] { return time.now(); }, [&](qint64 ms) { time.wakeAfter(ms); },
        [&] { flushes.emplace_back(time.now(), latest); });
    time.replay(
        c.changesAtMs,
        [&](std::size_t i) {
            latest = static_cast<int>(i);
            pace.changed();
        },
        [&] { pace.wake(); });
    EXPECT_EQ(flushes, c.flushes);
}

// However early a timer fires, no flush comes before the interval is over.
TEST(PaceEarlyWakeUpTest, WaitsOnForTheRestOfTheInterval) {
    qint64 nowMs = 0;
    std::vector<qint64> wakeUps;
    int flushes = 0;
    qt::Pace pace(
        250, [&] { return nowMs; }, [&](qint64 ms) { wakeUps.push_back(ms); }, [&] { ++flushes; });
    pace.changed();
    nowMs = 10;
    pace.changed();
    nowMs = 240;
    pace.wake();
    EXPECT_EQ(flushes, 1);
    nowMs = 250;
    pace.wake();
    EXPECT_EQ(flushes, 2);
    EXPECT_EQ(wakeUps, (std::vector<qint64>{240, 10}));
}

// A title that scrolls: a change every 20 ms until `untilMs`.
std::vector<qint64> everyTwentyMs(qint64 untilMs) {
    std::vector<qint64> at;
    for (qint64 ms = 0; ms < untilMs; ms += 20) at.push_back(ms);
    return at;
}

INSTANTIATE_TEST_SUITE_P(
    Bursts, PaceTest,
    ::testing::Values(
        BurstCase{"one_change_goes_at_once", 250, {0}, {{0, 0}}},
        BurstCase{
            "changes_further_apart_go_at_once", 250, {0, 250, 900}, {{0, 0}, {250, 1}, {900, 2}}},
        BurstCase{"a_second_one_waits_for_the_end", 250, {0, 10}, {{0, 0}, {250, 1}}},
        BurstCase{"a_burst_goes_as_its_latest", 250, {0, 10, 20, 30, 240}, {{0, 0}, {250, 4}}},
        BurstCase{
            "after_the_wait_the_next_waits_again", 250, {0, 10, 300}, {{0, 0}, {250, 1}, {500, 2}}},
        BurstCase{"a_late_one_after_a_quiet_interval_goes_at_once",
                  250,
                  {0, 10, 800},
                  {{0, 0}, {250, 1}, {800, 2}}},
        BurstCase{"a_storm_every_20_ms_goes_four_times_a_second",
                  250,
                  everyTwentyMs(1000),
                  {{0, 0}, {250, 12}, {500, 24}, {750, 37}, {1000, 49}}}),
    [](const auto& info) { return std::string(info.param.name); });

struct CoalesceCase {
    const char* name;
    std::vector<std::pair<qint64, QVariantMap>> changes;
    std::vector<std::pair<qint64, QVariantMap>> sent;
};

void PrintTo(const CoalesceCase& c, std::ostream* out) { *out << c.name; }

class CoalescedChangesTest : public ::testing::TestWithParam<CoalesceCase> {};

TEST_P(CoalescedChangesTest, MergeWhatComesWithinTheInterval) {
    const CoalesceCase& c = GetParam();
    TestTime time;
    std::vector<std::pair<qint64, QVariantMap>> sent;
    CoalescedChanges changes([&] { return time.now(); }, [&](qint64 ms) { time.wakeAfter(ms); },
                             [&](const QVariantMap& map) { sent.emplace_back(time.now(), map); });
    std::vector<qint64> atMs;
    for (const auto& change : c.changes) atMs.push_back(change.first);
    time.replay(
        atMs, [&](std::size_t i) { changes.add(c.changes[i].second); }, [&] { changes.wake(); });
    EXPECT_EQ(sent, c.sent);
}

const QString kStatus = QStringLiteral("PlaybackStatus");
const QString kVolume = QStringLiteral("Volume");
const QString kTitle = QStringLiteral("Metadata");

QVariantMap status(const char* value) { return {{kStatus, QString::fromLatin1(value)}}; }
QVariantMap title(const char* value) { return {{kTitle, QString::fromUtf8(value)}}; }

constexpr qint64 kGap = CoalescedChanges::kIntervalMs;

INSTANTIATE_TEST_SUITE_P(
    Changes, CoalescedChangesTest,
    ::testing::Values(
        CoalesceCase{"the_first_goes_at_once", {{0, status("Playing")}}, {{0, status("Playing")}}},
        CoalesceCase{
            "later_ones_merge_with_their_latest_values",
            {{0, status("Playing")},
             {10, title("海风")},
             {20, title("海风 ·")},
             {30, {{kVolume, 0.5}}}},
            {{0, status("Playing")}, {kGap, {{kTitle, QStringLiteral("海风 ·")}, {kVolume, 0.5}}}}},
        CoalesceCase{"a_value_back_to_what_was_signalled_is_left_out",
                     {{0, status("Playing")}, {10, status("Paused")}, {20, status("Playing")}},
                     {{0, status("Playing")}}},
        CoalesceCase{
            "only_what_came_back_is_left_out",
            {{0, title("海风")}, {10, title("星河")}, {20, title("海风")}, {30, status("Paused")}},
            {{0, title("海风")}, {kGap, status("Paused")}}},
        CoalesceCase{"changes_apart_go_each_at_once",
                     {{0, status("Playing")}, {kGap + 1, status("Paused")}},
                     {{0, status("Playing")}, {kGap + 1, status("Paused")}}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace lanpo::desktop::mpris
