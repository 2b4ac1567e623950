// The page's reports are taken only as the relay script writes them: types and ranges are
// checked, text is bounded, art comes from the web only, and anything else drops the whole
// report.

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "desktop/mpris/PageReport.h"

namespace lanpo::desktop::mpris {
namespace {

// A report as the relay sends it for the stand-in player page.
QJsonObject fullReport() {
    // Parsed from fixed JSON so that every test starts from the same well-formed report and
    // changes only what it is about. The actions list holds "skipad", which the parser is expected
    // to drop, and the session position and the media element agree: 3.5 s into a 24 s track.
    return QJsonDocument::fromJson(R"({
        "session": {
            "metadata": {"title": "海风", "artist": "澜珀乐队", "album": "澜珀试听精选",
                         "artwork": "http://127.0.0.1:18080/app/vorlu/cover.svg?track=1"},
            "playbackState": "playing",
            "actions": ["play", "pause", "seekto", "nexttrack", "previoustrack", "skipad"],
            "position": {"duration": 24, "playbackRate": 1, "position": 3.5, "ageMs": 12}
        },
        "media": {"paused": false, "ended": false, "currentTime": 3.5, "duration": 24,
                  "volume": 0.5, "playbackRate": 1, "seekable": true,
                  "src": "http://127.0.0.1:18080/app/vorlu/track.wav?track=1"},
        "title": "澜珀在线试听",
        "seeks": 2
    })")
        .object();
}

// parsePageReport takes text, not an object, so every case goes through this serialisation.
// Compact writes no indentation, so the text is close to the size of its content.
QString text(const QJsonObject& report) {
    return QString::fromUtf8(QJsonDocument(report).toJson(QJsonDocument::Compact));
}

// Sets `value` at a path of keys ("session.position.ageMs").
QJsonObject with(QJsonObject report, const QString& path, const QJsonValue& value) {
    // Splits at the first dot only. For "session.position.ageMs" the head is "session" and
    // "position.ageMs" goes to the recursive call, which splits again until one key is left to
    // insert.
    const qsizetype dot = path.indexOf(QLatin1Char('.'));
    if (dot < 0) {
        report.insert(path, value);
        return report;
    }
    const QString head = path.left(dot);
    // value(head).toObject() gives an empty object when the key is missing or is not an object, so
    // a path through absent levels creates them. The rebuilt child must be inserted back, because
    // the value read out is a copy, not a reference into the parent.
    report.insert(head, with(report.value(head).toObject(), path.mid(dot + 1), value));
    return report;
}

QJsonObject without(QJsonObject report, const QString& path) {
    // Walks the path the same way as with(). Removing a key that is not there leaves that level as
    // it was, but a missing level on the way down comes back as an empty object.
    const qsizetype dot = path.indexOf(QLatin1Char('.'));
    if (dot < 0) {
        report.remove(path);
        return report;
    }
    const QString head = path.left(dot);
    report.insert(head, without(report.value(head).toObject(), path.mid(dot + 1)));
    return report;
}

// Compares the whole snapshot, so a field read wrongly, or one added with no expected value here,
// fails the test.
TEST(PageReportTest, ReadsAFullReport) {
    const std::optional<PageSnapshot> snapshot = parsePageReport(text(fullReport()));
    ASSERT_TRUE(snapshot);
    const PageSnapshot expected{
        .metadata = SessionMetadata{.title = QStringLiteral("海风"),
                                    .artist = QStringLiteral("澜珀乐队"),
                                    .album = QStringLiteral("澜珀试听精选"),
                                    .artUrl = QStringLiteral(
                                        "http://127.0.0.1:18080/app/vorlu/cover.svg?track=1")},
        .playbackState = SessionPlayback::Playing,
        // Actions the controls have no use for are left out.
        .handlers =
            {.play = true, .pause = true, .seekTo = true, .nextTrack = true, .previousTrack = true},
        .position = PositionState{.durationS = 24, .positionS = 3.5, .ageMs = 12},
        .media = MediaElementState{.paused = false,
                                   .currentTimeS = 3.5,
                                   .durationS = 24,
                                   .volume = 0.5,
                                   .seekable = true,
                                   .source = QStringLiteral(
                                       "http://127.0.0.1:18080/app/vorlu/track.wav?track=1")},
        .documentTitle = QStringLiteral("澜珀在线试听"),
        .seeks = 2,
    };
    EXPECT_EQ(*snapshot, expected);
}

TEST(PageReportTest, ReadsAPageWithNothingToTell) {
    // Null session and media, an empty title and zero seeks must give the default snapshot. This
    // means a null section becomes an empty optional rather than a rejection.
    const std::optional<PageSnapshot> snapshot =
        parsePageReport(QStringLiteral(R"({"session":null,"media":null,"title":"","seeks":0})"));
    ASSERT_TRUE(snapshot);
    EXPECT_EQ(*snapshot, PageSnapshot{});
}

TEST(PageReportTest, UnknownLengthsAreNone) {
    // Two ways of saying "length unknown" are covered: null for the session's duration and 0 for
    // the element's. Both must leave the duration empty while the report is still accepted.
    QJsonObject report = with(fullReport(), QStringLiteral("session.position.duration"),
                              QJsonValue(QJsonValue::Null));
    report = with(report, QStringLiteral("media.duration"), 0);
    const std::optional<PageSnapshot> snapshot = parsePageReport(text(report));
    ASSERT_TRUE(snapshot);
    // position and media are dereferenced without a check because fullReport fills both sections.
    EXPECT_FALSE(snapshot->position->durationS);
    EXPECT_FALSE(snapshot->media->durationS);
}

TEST(PageReportTest, CutsLongTextToItsBound) {
    // 5000 UTF-16 units is at least the bound, since both fields must come back cut to exactly
    // kMaxTextLength. Overlong text is cut, not a reason to drop the report.
    const QString longTitle(5000, QChar(u'曲'));
    const QJsonObject report = with(with(fullReport(), QStringLiteral("title"), longTitle),
                                    QStringLiteral("session.metadata.title"), longTitle);
    const std::optional<PageSnapshot> snapshot = parsePageReport(text(report));
    ASSERT_TRUE(snapshot);
    EXPECT_EQ(snapshot->documentTitle.size(), kMaxTextLength);
    EXPECT_EQ(snapshot->metadata->title.size(), kMaxTextLength);
}

// Cut text stays whole characters: a character beyond the first plane is two UTF-16 units,
// and half of one is no text the desktop could show.
TEST(PageReportTest, CutsTextBetweenCharacters) {
    const QString clef = QStringLiteral("\U0001D11E");
    // The cases below rest on the clef taking two units, so this is asserted first.
    ASSERT_EQ(clef.size(), 2);
    // kMaxTextLength - 1 units plus two is one unit over the bound. Cutting at the bound would
    // split the pair, so the whole clef goes.
    const QString odd = QString(kMaxTextLength - 1, QLatin1Char('a')) + clef;
    EXPECT_EQ(cutText(odd), QString(kMaxTextLength - 1, QLatin1Char('a')));
    // kMaxTextLength - 2 units plus four is two over the bound. The first clef ends exactly at the
    // bound, so it is kept and only the second goes.
    const QString even = QString(kMaxTextLength - 2, QLatin1Char('a')) + clef + clef;
    EXPECT_EQ(cutText(even), QString(kMaxTextLength - 2, QLatin1Char('a')) + clef);
    // Text within the bound comes back unchanged.
    EXPECT_EQ(cutText(clef), clef);
}

struct ClampCase {
    const char* name;
    // Several paths are set together where one value alone would make the report invalid.
    std::vector<const char*> paths;  // all set to `value`
    double value;
    std::function<double(const PageSnapshot&)> read;
    double expected;
};

void PrintTo(const ClampCase& c, std::ostream* out) { *out << c.name; }

class ClampedTimeTest : public ::testing::TestWithParam<ClampCase> {};

// A stream left playing overnight goes on being reported, at a day.
TEST_P(ClampedTimeTest, BeyondADayIsADay) {
    QJsonObject report = fullReport();
    // The position cases set both position and duration, because a position beyond the duration
    // drops the report (see position_past_the_end). Raising both keeps it valid, so the clamp is
    // what gets tested.
    for (const char* path : GetParam().paths) {
        report = with(report, QString::fromLatin1(path), GetParam().value);
    }
    const std::optional<PageSnapshot> snapshot = parsePageReport(text(report));
    ASSERT_TRUE(snapshot);
    EXPECT_EQ(GetParam().read(*snapshot), GetParam().expected);
}

// Twice the bound, so each case starts well above it.
constexpr double kTwoDays = 2 * kMaxSeconds;

// Each field is tried above the bound; the element's time is also tried at 1e300, at the bound and
// half a second under it. The last two show the clamp leaves values up to the bound untouched. The
// age is in milliseconds, so it is set to kTwoDays * 1000 and expected at kMaxAgeMs.
INSTANTIATE_TEST_SUITE_P(
    Times, ClampedTimeTest,
    ::testing::Values(ClampCase{"element_time",
                                {"media.currentTime"},
                                kTwoDays,
                                [](const PageSnapshot& s) { return s.media->currentTimeS; },
                                kMaxSeconds},
                      ClampCase{"element_time_absurd",
                                {"media.currentTime"},
                                1e300,
                                [](const PageSnapshot& s) { return s.media->currentTimeS; },
                                kMaxSeconds},
                      ClampCase{"element_length",
                                {"media.duration"},
                                kTwoDays,
                                [](const PageSnapshot& s) { return *s.media->durationS; },
                                kMaxSeconds},
                      ClampCase{"position",
                                {"session.position.position", "session.position.duration"},
                                kTwoDays,
                                [](const PageSnapshot& s) { return s.position->positionS; },
                                kMaxSeconds},
                      ClampCase{"position_length",
                                {"session.position.position", "session.position.duration"},
                                kTwoDays,
                                [](const PageSnapshot& s) { return *s.position->durationS; },
                                kMaxSeconds},
                      ClampCase{"position_age",
                                {"session.position.ageMs"},
                                kTwoDays * 1000,
                                [](const PageSnapshot& s) { return s.position->ageMs; },
                                kMaxAgeMs},
                      ClampCase{"a_day_exactly",
                                {"media.currentTime"},
                                kMaxSeconds,
                                [](const PageSnapshot& s) { return s.media->currentTimeS; },
                                kMaxSeconds},
                      ClampCase{"within_a_day_unchanged",
                                {"media.currentTime"},
                                kMaxSeconds - 0.5,
                                [](const PageSnapshot& s) { return s.media->currentTimeS; },
                                kMaxSeconds - 0.5}),
    [](const auto& info) { return std::string(info.param.name); });

struct ArtCase {
    const char* name;
    QString address;
    bool kept;
};

// Failures name the case, not its bytes.
void PrintTo(const ArtCase& c, std::ostream* out) { *out << c.name; }

class ArtAddressTest : public ::testing::TestWithParam<ArtCase> {};

// The desktop fetches the art: a page must not make it read local files or run anything.
TEST_P(ArtAddressTest, OnlyFromTheWeb) {
    // Only the artwork changes, and the report must still be accepted. Refused art does not drop
    // the whole report.
    const std::optional<PageSnapshot> snapshot = parsePageReport(
        text(with(fullReport(), QStringLiteral("session.metadata.artwork"), GetParam().address)));
    ASSERT_TRUE(snapshot);
    // A refused address comes back as an empty QString.
    EXPECT_EQ(snapshot->metadata->artUrl, GetParam().kept ? GetParam().address : QString());
}

// http and https absolute addresses are kept. file, javascript and data schemes, and a path with
// no scheme or host, are refused. too_long adds kMaxArtUrlLength characters after a prefix, so it
// exceeds the bound by the prefix's length.
INSTANTIATE_TEST_SUITE_P(
    Addresses, ArtAddressTest,
    ::testing::Values(ArtCase{"http", QStringLiteral("http://127.0.0.1/cover.png"), true},
                      ArtCase{"https", QStringLiteral("https://img.example.cn/a.jpg"), true},
                      ArtCase{"local_file", QStringLiteral("file:///etc/passwd"), false},
                      ArtCase{"script", QStringLiteral("javascript:alert(1)"), false},
                      ArtCase{"data", QStringLiteral("data:image/png;base64,AAAA"), false},
                      ArtCase{"relative", QStringLiteral("/cover.png"), false},
                      ArtCase{"too_long",
                              QStringLiteral("http://127.0.0.1/") +
                                  QString(kMaxArtUrlLength, QLatin1Char('a')),
                              false}),
    [](const auto& info) { return std::string(info.param.name); });

struct RejectCase {
    const char* name;
    // Held as text so that input which is not JSON at all can be tested too.
    QString report;
};

void PrintTo(const RejectCase& c, std::ostream* out) { *out << c.name; }

class RejectedReportTest : public ::testing::TestWithParam<RejectCase> {};

TEST_P(RejectedReportTest, IsDroppedWhole) { EXPECT_FALSE(parsePageReport(GetParam().report)); }

// Serialises a finished report, for cases built with without() as well as with().
RejectCase reject(const char* name, const QJsonObject& report) { return {name, text(report)}; }

RejectCase set(const char* name, const char* path, const QJsonValue& value) {
    // Starts from the full report and changes one path, so the single bad value is all that can
    // cause the rejection.
    return reject(name, with(fullReport(), QString::fromLatin1(path), value));
}

// oversized adds a key the parser does not read, with kMaxReportLength characters, so the size
// alone must cause the rejection. position_past_the_end uses 25 against a 24 s duration.
// too_many_actions shows 33 entries are refused even when every one is valid. seeks_missing and
// paused_missing show that these two keys are required.
INSTANTIATE_TEST_SUITE_P(
    Reports, RejectedReportTest,
    ::testing::Values(
        RejectCase{"not_json", QStringLiteral("{\"seeks\": 0")},
        RejectCase{"not_an_object", QStringLiteral("[1, 2]")},
        RejectCase{"oversized", text(with(fullReport(), QStringLiteral("padding"),
                                          QString(kMaxReportLength, QLatin1Char('x'))))},
        reject("seeks_missing", without(fullReport(), QStringLiteral("seeks"))),
        set("seeks_negative", "seeks", -1), set("seeks_fractional", "seeks", 1.5),
        set("title_not_text", "title", 7), set("session_not_an_object", "session", 1),
        set("metadata_not_an_object", "session.metadata", QStringLiteral("海风")),
        set("artist_not_text", "session.metadata.artist", QJsonArray{}),
        set("unknown_playback_state", "session.playbackState", QStringLiteral("loud")),
        set("actions_not_a_list", "session.actions", QStringLiteral("play")),
        set("action_not_text", "session.actions", QJsonArray{1}),
        set("too_many_actions", "session.actions",
            QJsonArray::fromStringList(QStringList(33, QStringLiteral("play")))),
        set("position_negative", "session.position.position", -1),
        set("position_past_the_end", "session.position.position", 25),
        set("position_not_a_number", "session.position.position", QStringLiteral("3")),
        set("rate_zero", "session.position.playbackRate", 0),
        set("rate_absurd", "session.position.playbackRate", 1e6),
        set("age_negative", "session.position.ageMs", -5),
        set("duration_negative", "session.position.duration", -24),
        reject("paused_missing", without(fullReport(), QStringLiteral("media.paused"))),
        set("paused_not_a_flag", "media.paused", 0), set("volume_above_one", "media.volume", 1.5),
        set("time_negative", "media.currentTime", -1), set("media_not_an_object", "media", true)),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace lanpo::desktop::mpris
