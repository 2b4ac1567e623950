// How the page's playback reads on the desktop's media controls: the status, the track's
// metadata with its D-Bus types, the capabilities, the position moving on, and which
// changes are signalled (PropertiesChanged, Seeked).

#include <gtest/gtest.h>

#include <QDBusObjectPath>
#include <QRegularExpression>
#include <ostream>
#include <set>
#include <string>

#include "desktop/mpris/MprisState.h"

namespace lanpo::desktop::mpris {
namespace {

// A media element 3 s into a 24 s seekable track, not paused; the other page helpers start from
// it.
MediaElementState playingElement() {
    return {.paused = false,
            .currentTimeS = 3.0,
            .durationS = 24.0,
            .seekable = true,
            .source = QStringLiteral("http://127.0.0.1/track.wav")};
}

// A page that uses the Media Session API throughout, playing.
PageSnapshot sessionPage() {
    // The position state gives 24.5 s while the element gives 24.0 s, so a length of 24'500'000 µs
    // shows it came from the position state and 24'000'000 µs shows it came from the element.
    return {
        .metadata = SessionMetadata{.title = QStringLiteral("海风"),
                                    .artist = QStringLiteral("澜珀乐队"),
                                    .album = QStringLiteral("澜珀试听精选"),
                                    .artUrl = QStringLiteral("http://127.0.0.1/cover.svg")},
        .playbackState = SessionPlayback::Playing,
        .handlers =
            {.play = true, .pause = true, .seekTo = true, .nextTrack = true, .previousTrack = true},
        .position = PositionState{.durationS = 24.5, .positionS = 3.0},
        .media = playingElement(),
        .documentTitle = QStringLiteral("澜珀在线试听"),
    };
}

// A page without it: only its media element.
PageSnapshot plainPage() {
    // No metadata, session state, handlers or position state: the status and length can only come
    // from the element, and the title only from the document.
    return {.media = playingElement(), .documentTitle = QStringLiteral("澜珀试听 · 简易播放")};
}

// A std::set makes key comparisons ignore order and prints readable keys when they fail.
std::set<std::string> keysOf(const QVariantMap& map) {
    std::set<std::string> keys;
    for (const QString& key : map.keys()) keys.insert(key.toStdString());
    return keys;
}

// --- status ---

struct StatusCase {
    // Prints in failures through PrintTo and also becomes the test name's suffix.
    const char* name;
    SessionPlayback session;
    std::optional<MediaElementState> media;
    PlaybackStatus expected;
};

// Failures name the case, not its bytes.
void PrintTo(const StatusCase& c, std::ostream* out) { *out << c.name; }

class StatusTest : public ::testing::TestWithParam<StatusCase> {};

// Starts from plainPage and replaces only the session state and the element, which are the two
// inputs these cases vary.
TEST_P(StatusTest, FollowsTheSessionWhereSetElseTheElement) {
    PageSnapshot page = plainPage();
    page.playbackState = GetParam().session;
    page.media = GetParam().media;
    EXPECT_EQ(playerState(page).status, GetParam().expected);
}

// The same playing element, with only its paused and ended flags changed.
MediaElementState element(bool paused, bool ended) {
    MediaElementState state = playingElement();
    state.paused = paused;
    state.ended = ended;
    return state;
}

// Any session state other than None wins, even over an element that says the opposite. With None,
// an element that has ended is Stopped even though it is also paused, and a page with neither
// reads as Stopped.
INSTANTIATE_TEST_SUITE_P(
    Pages, StatusTest,
    ::testing::Values(StatusCase{"session_playing_over_paused_element", SessionPlayback::Playing,
                                 element(true, false), PlaybackStatus::Playing},
                      StatusCase{"session_paused_over_playing_element", SessionPlayback::Paused,
                                 element(false, false), PlaybackStatus::Paused},
                      StatusCase{"session_playing_without_element", SessionPlayback::Playing,
                                 std::nullopt, PlaybackStatus::Playing},
                      StatusCase{"element_playing", SessionPlayback::None, element(false, false),
                                 PlaybackStatus::Playing},
                      StatusCase{"element_paused", SessionPlayback::None, element(true, false),
                                 PlaybackStatus::Paused},
                      StatusCase{"element_ended", SessionPlayback::None, element(true, true),
                                 PlaybackStatus::Stopped},
                      StatusCase{"nothing_played", SessionPlayback::None, std::nullopt,
                                 PlaybackStatus::Stopped}),
    [](const auto& info) { return std::string(info.param.name); });

// These are exactly the three values MPRIS allows for PlaybackStatus.
TEST(StatusNameTest, AreMprisWords) {
    EXPECT_EQ(statusName(PlaybackStatus::Playing), QStringLiteral("Playing"));
    EXPECT_EQ(statusName(PlaybackStatus::Paused), QStringLiteral("Paused"));
    EXPECT_EQ(statusName(PlaybackStatus::Stopped), QStringLiteral("Stopped"));
}

// --- metadata ---

TEST(MetadataTest, CarriesTheSessionsTrackWithDBusTypes) {
    // playerState derives the track from the page, and metadataMap turns that track into the D-Bus
    // dictionary.
    const QVariantMap map = metadataMap(playerState(sessionPage()).track);

    // Every field the session page gives appears as a key, and no key appears for a field the page
    // lacks.
    EXPECT_EQ(keysOf(map), (std::set<std::string>{"mpris:trackid", "xesam:title", "xesam:artist",
                                                  "xesam:album", "mpris:artUrl", "mpris:length"}));
    const QVariant id = map.value(QStringLiteral("mpris:trackid"));
    // The track id must carry the object-path type rather than a plain string.
    ASSERT_EQ(id.typeId(), qMetaTypeId<QDBusObjectPath>());
    // The path is a fixed prefix followed by 't' and 16 lowercase hex digits.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^/org/lanpo/musicbox/track/t[0-9a-f]{16}$"))
                    .match(id.value<QDBusObjectPath>().path())
                    .hasMatch());
    EXPECT_EQ(map.value(QStringLiteral("xesam:title")), QVariant(QStringLiteral("海风")));
    // The artist is a list, as xesam has it.
    EXPECT_EQ(map.value(QStringLiteral("xesam:artist")),
              QVariant(QStringList{QStringLiteral("澜珀乐队")}));
    EXPECT_EQ(map.value(QStringLiteral("xesam:album")), QVariant(QStringLiteral("澜珀试听精选")));
    EXPECT_EQ(map.value(QStringLiteral("mpris:artUrl")),
              QVariant(QStringLiteral("http://127.0.0.1/cover.svg")));
    // In microseconds, and as a 64-bit integer ('x').
    const QVariant length = map.value(QStringLiteral("mpris:length"));
    // A QVariant holding an int would have a different D-Bus signature, so the type is checked as
    // well as the value.
    EXPECT_EQ(length.typeId(), QMetaType::LongLong);
    // 24.5 s from the position state × 1'000'000 = 24'500'000 µs; the element's 24.0 s is not used
    // while position state is present.
    EXPECT_EQ(length.toLongLong(), 24'500'000);
}

// keys must match exactly; title is compared as a string, so an absent title compares as empty;
// lengthUs is checked only when it is set.
struct MetadataCase {
    const char* name;
    PageSnapshot page;
    std::set<std::string> keys;
    QString title;
    std::optional<qint64> lengthUs;
};

void PrintTo(const MetadataCase& c, std::ostream* out) { *out << c.name; }

class MetadataKeysTest : public ::testing::TestWithParam<MetadataCase> {};

TEST_P(MetadataKeysTest, HoldOnlyWhatThePageGives) {
    const MetadataCase& c = GetParam();
    const QVariantMap map = metadataMap(playerState(c.page).track);
    EXPECT_EQ(keysOf(map), c.keys);
    EXPECT_EQ(map.value(QStringLiteral("xesam:title")).toString(), c.title);
    // When lengthUs is nullopt, the keys check already proves that mpris:length is absent.
    if (c.lengthUs) {
        EXPECT_EQ(map.value(QStringLiteral("mpris:length")).toLongLong(), *c.lengthUs);
    }
}

// Metadata reduced to a title, with neither position state nor element, so nothing can give a
// length.
PageSnapshot titleOnly() {
    PageSnapshot page = sessionPage();
    page.metadata = SessionMetadata{.title = QStringLiteral("星河夜曲")};
    page.position.reset();
    page.media.reset();
    return page;
}

// Keeps the metadata and the element but drops the position state, so the length falls back to the
// element's 24.0 s.
PageSnapshot lengthFromElement() {
    PageSnapshot page = sessionPage();
    page.position.reset();
    return page;
}

// An element whose duration is unknown, so the map has no length and the title still comes from
// the document.
PageSnapshot streamWithoutLength() {
    PageSnapshot page = plainPage();
    page.media->durationS.reset();
    return page;
}

// Traced: titleOnly gives just the id and title. lengthFromElement gives every key, with
// 24'000'000 µs. plainPage takes its title from documentTitle. A document title with no element
// and no metadata gives an empty map, not even a track id.
INSTANTIATE_TEST_SUITE_P(
    Pages, MetadataKeysTest,
    ::testing::Values(MetadataCase{"only_a_title_no_length",
                                   titleOnly(),
                                   {"mpris:trackid", "xesam:title"},
                                   QStringLiteral("星河夜曲"),
                                   std::nullopt},
                      MetadataCase{"length_from_the_element_without_position_state",
                                   lengthFromElement(),
                                   {"mpris:trackid", "xesam:title", "xesam:artist", "xesam:album",
                                    "mpris:artUrl", "mpris:length"},
                                   QStringLiteral("海风"),
                                   24'000'000},
                      MetadataCase{"plain_page_titled_by_its_document",
                                   plainPage(),
                                   {"mpris:trackid", "xesam:title", "mpris:length"},
                                   QStringLiteral("澜珀试听 · 简易播放"),
                                   24'000'000},
                      MetadataCase{"stream_of_unknown_length",
                                   streamWithoutLength(),
                                   {"mpris:trackid", "xesam:title"},
                                   QStringLiteral("澜珀试听 · 简易播放"),
                                   std::nullopt},
                      MetadataCase{"nothing_played",
                                   PageSnapshot{.documentTitle = QStringLiteral("澜珀")},
                                   {},
                                   QString(),
                                   std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TrackIdTest, NamesTheTrackNotItsPlayback) {
    const PageSnapshot playing = sessionPage();
    PageSnapshot paused = playing;
    paused.playbackState = SessionPlayback::Paused;
    // Same metadata, but paused and at 20 s instead of 3 s: the id must not change.
    paused.position->positionS = 20;
    PageSnapshot nextTrack = playing;
    nextTrack.metadata->title = QStringLiteral("远方的歌");
    PageSnapshot plainOther = plainPage();
    plainOther.media->source = QStringLiteral("http://127.0.0.1/other.wav");

    // Dereferences track directly, so each page passed in here must yield a track.
    const auto id = [](const PageSnapshot& page) { return playerState(page).track->id; };
    EXPECT_EQ(id(playing), id(paused));
    EXPECT_NE(id(playing), id(nextTrack));
    // Without metadata the document's title may stay while the element plays another file.
    EXPECT_NE(id(plainPage()), id(plainOther));
}

// --- capabilities ---

struct CapabilityCase {
    const char* name;
    PageSnapshot page;
    Capabilities expected;
};

void PrintTo(const CapabilityCase& c, std::ostream* out) { *out << c.name; }

class CapabilitiesTest : public ::testing::TestWithParam<CapabilityCase> {};

// Capabilities are compared whole, so a flag set where the case expects false fails as well.
TEST_P(CapabilitiesTest, TellTheTruth) {
    EXPECT_EQ(playerState(GetParam().page).can, GetParam().expected);
}

// Handlers with no element: every handled action is allowed, but there is no volume without an
// element.
PageSnapshot handlersOnly() {
    PageSnapshot page = sessionPage();
    page.media.reset();
    return page;
}

// Only the play and pause handlers, so seeking can only come from the element, with the given
// seekable flag and known or unknown length.
PageSnapshot playPauseHandlersWithElement(bool seekable, bool lengthKnown) {
    PageSnapshot page = sessionPage();
    page.handlers = {.play = true, .pause = true};
    page.media->seekable = seekable;
    if (!lengthKnown) page.media->durationS.reset();
    return page;
}

// Seek needs a seekTo handler, or else an element that is both seekable and of known length;
// dropping either one removes seek. Volume appears only where there is an element, and next and
// previous appear only where the page handles them. An empty page allows nothing.
INSTANTIATE_TEST_SUITE_P(
    Pages, CapabilitiesTest,
    ::testing::Values(
        CapabilityCase{"session_handlers_without_element",
                       handlersOnly(),
                       {.play = true, .pause = true, .seek = true, .next = true, .previous = true}},
        CapabilityCase{"seek_falls_back_to_a_seekable_element",
                       playPauseHandlersWithElement(true, true),
                       {.play = true, .pause = true, .seek = true, .volume = true}},
        CapabilityCase{"element_not_seekable",
                       playPauseHandlersWithElement(false, true),
                       {.play = true, .pause = true, .volume = true}},
        CapabilityCase{"element_of_unknown_length",
                       playPauseHandlersWithElement(true, false),
                       {.play = true, .pause = true, .volume = true}},
        // Next and previous only where the page handles them.
        CapabilityCase{
            "plain_page", plainPage(), {.play = true, .pause = true, .seek = true, .volume = true}},
        CapabilityCase{"nothing", PageSnapshot{}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// --- position ---

TEST(PositionTest, MovesOnWhilePlayingOnly) {
    PageSnapshot page = sessionPage();
    // The position was 3.0 s when set; playing at the default rate for 500 ms moves it to 3.5 s
    // before any client asks.
    page.position->ageMs = 500;  // set half a second before the report
    const PlayerState playing = playerState(page);
    EXPECT_DOUBLE_EQ(playing.positionS, 3.5);
    // The second argument is the time in ms since the report: 3.5 s + 2 s = 5.5 s = 5'500'000 µs;
    // at 60 s the result is held at the 24.5 s duration.
    EXPECT_EQ(positionUs(playing, 0), 3'500'000);
    EXPECT_EQ(positionUs(playing, 2'000), 5'500'000);
    // Never past the end of the track.
    EXPECT_EQ(positionUs(playing, 60'000), 24'500'000);

    // While paused, neither the 500 ms age nor the elapsed time moves the position, so it stays at
    // 3.0 s.
    page.playbackState = SessionPlayback::Paused;
    const PlayerState paused = playerState(page);
    EXPECT_EQ(positionUs(paused, 0), 3'000'000);
    EXPECT_EQ(positionUs(paused, 10'000), 3'000'000);

    // Backwards at double speed, never before the start.
    page.playbackState = SessionPlayback::Playing;
    // Rate −2 with age 0: after 1 s, 3.0 − 2 = 1.0 s; after 5 s, 3.0 − 10 = −7 s, held at 0.
    page.position->rate = -2;
    page.position->ageMs = 0;
    const PlayerState rewinding = playerState(page);
    EXPECT_EQ(positionUs(rewinding, 1'000), 1'000'000);
    EXPECT_EQ(positionUs(rewinding, 5'000), 0);
}

TEST(PositionTest, ComesFromTheElementWithoutPositionState) {
    PageSnapshot page = plainPage();
    // Without position state the element's own rate applies: 3.0 s + 1.5 × 2 s = 6.0 s.
    page.media->rate = 1.5;
    const PlayerState state = playerState(page);
    EXPECT_EQ(positionUs(state, 0), 3'000'000);
    EXPECT_EQ(positionUs(state, 2'000), 6'000'000);
}

// --- what is signalled ---

struct ChangeCase {
    const char* name;
    PageSnapshot before;
    PageSnapshot after;
    std::set<std::string> changed;
};

void PrintTo(const ChangeCase& c, std::ostream* out) { *out << c.name; }

class ChangedPropertiesTest : public ::testing::TestWithParam<ChangeCase> {};

// changedProperties must name only the properties that differ, each with the same value
// signalledProperties reports for the new state.
TEST_P(ChangedPropertiesTest, NameWhatDiffersWithTheNewValues) {
    const PlayerState before = playerState(GetParam().before);
    const PlayerState after = playerState(GetParam().after);
    const QVariantMap changed = changedProperties(before, after);
    EXPECT_EQ(keysOf(changed), GetParam().changed);
    const QVariantMap now = signalledProperties(after);
    for (auto it = changed.begin(); it != changed.end(); ++it) {
        EXPECT_EQ(it.value(), now.value(it.key())) << it.key().toStdString();
    }
}

// The page is taken by value, so the lambda changes a copy and each case stays a single
// expression.
template <typename Change>
PageSnapshot changed(PageSnapshot page, Change change) {
    change(page);
    return page;
}

// Volume changes only with the element's volume. A length that becomes known counts as a Metadata
// change. A page that disappears changes the seven listed properties.
INSTANTIATE_TEST_SUITE_P(
    Pages, ChangedPropertiesTest,
    ::testing::Values(
        ChangeCase{"nothing", sessionPage(), sessionPage(), {}},
        // Clients read Position when they need it; it moving on is no change.
        ChangeCase{"position_moved",
                   sessionPage(),
                   changed(sessionPage(),
                           [](PageSnapshot& p) {
                               // Both the position state and the element move, so neither source
                               // is read as a change.
                               p.position->positionS = 9;
                               p.media->currentTimeS = 9;
                           }),
                   {}},
        ChangeCase{"paused",
                   sessionPage(),
                   changed(sessionPage(),
                           [](PageSnapshot& p) { p.playbackState = SessionPlayback::Paused; }),
                   {"PlaybackStatus"}},
        ChangeCase{"next_track",
                   sessionPage(),
                   changed(sessionPage(),
                           [](PageSnapshot& p) { p.metadata->title = QStringLiteral("远方的歌"); }),
                   {"Metadata"}},
        ChangeCase{"length_became_known",
                   lengthFromElement(),
                   changed(lengthFromElement(), [](PageSnapshot& p) { p.media->durationS = 30; }),
                   {"Metadata"}},
        ChangeCase{"handlers_dropped",
                   sessionPage(),
                   changed(sessionPage(),
                           [](PageSnapshot& p) {
                               // Both handlers drop together, so the two Can properties change
                               // together.
                               p.handlers.nextTrack = false;
                               p.handlers.previousTrack = false;
                           }),
                   {"CanGoNext", "CanGoPrevious"}},
        ChangeCase{"volume",
                   sessionPage(),
                   changed(sessionPage(), [](PageSnapshot& p) { p.media->volume = 0.25; }),
                   {"Volume"}},
        ChangeCase{"page_gone",
                   sessionPage(),
                   PageSnapshot{},
                   {"PlaybackStatus", "Metadata", "CanPlay", "CanPause", "CanSeek", "CanGoNext",
                    "CanGoPrevious"}}),
    [](const auto& info) { return std::string(info.param.name); });

// elapsedMs is the time between the two reports; seek is whether isSeek should call the difference
// a jump.
struct SeekCase {
    const char* name;
    PageSnapshot before;
    qint64 elapsedMs;
    PageSnapshot after;
    bool seek;
};

void PrintTo(const SeekCase& c, std::ostream* out) { *out << c.name; }

class SeekTest : public ::testing::TestWithParam<SeekCase> {};

// A seek is a position that the earlier state, the elapsed time and the playing or paused state
// cannot account for.
TEST_P(SeekTest, IsAJumpThePlayingStateDoesNotExplain) {
    const SeekCase& c = GetParam();
    EXPECT_EQ(isSeek(playerState(c.before), c.elapsedMs, playerState(c.after)), c.seek);
}

// Moves only the position state; the element's currentTimeS stays at 3 s.
PageSnapshot at(PageSnapshot page, double seconds) {
    page.position->positionS = seconds;
    return page;
}

PageSnapshot pausedAt(double seconds) {
    PageSnapshot page = at(sessionPage(), seconds);
    page.playbackState = SessionPlayback::Paused;
    return page;
}

// played_on: 3 s + 2 s expects 5 s, and 5.1 s is close enough. paused_where_it_was: 3 s + 1 s = 4
// s. jumped_ahead expects 4 s but sees 12 s. jumped_back_while_paused expects 10 s but sees 2 s.
// element_seeked is only 0.2 s off, but the page's seek count went from 0 to 1. A new track that
// starts at 0 is no seek, and neither is the first report.
INSTANTIATE_TEST_SUITE_P(
    Pages, SeekTest,
    ::testing::Values(
        SeekCase{"played_on", at(sessionPage(), 3), 2'000, at(sessionPage(), 5.1), false},
        SeekCase{"paused_a_while", pausedAt(3), 10'000, pausedAt(3), false},
        SeekCase{"paused_where_it_was", at(sessionPage(), 3), 1'000, pausedAt(4), false},
        SeekCase{"jumped_ahead", at(sessionPage(), 3), 1'000, at(sessionPage(), 12), true},
        SeekCase{"jumped_back_while_paused", pausedAt(10), 1'000, pausedAt(2), true},
        // A small jump the page made on purpose.
        SeekCase{"element_seeked", at(sessionPage(), 3), 0,
                 changed(at(sessionPage(), 3.2), [](PageSnapshot& p) { p.seeks = 1; }), true},
        SeekCase{"new_track_starts_at_zero", at(sessionPage(), 20), 0,
                 changed(at(sessionPage(), 0),
                         [](PageSnapshot& p) { p.metadata->title = QStringLiteral("远方的歌"); }),
                 false},
        SeekCase{"first_track", PageSnapshot{}, 0, at(sessionPage(), 12), false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace lanpo::desktop::mpris
