/*
 * Parses a page report from JSON into a PageSnapshot through one reader per field. A reader either
 * accepts the field or returns false. When a field may be absent, accepting leaves its output at
 * the default. Any false makes parsePageReport drop the whole report. The readers fill the
 * snapshot in place, so a failed report leaves a partly filled snapshot that is never returned.
 */
#include "desktop/mpris/PageReport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>
#include <algorithm>
#include <cmath>

namespace lanpo::desktop::mpris {

namespace {

// Rates beyond ±16 are refused, not clamped; rate 0 is refused separately for a position state.
constexpr double kMaxRate = 16.0;
constexpr qsizetype kMaxActions = 32;

// Each reader returns false when the field is there but not what it must be.

bool readText(const QJsonObject& object, const char* key, QString& out) {
    const QJsonValue value = object.value(QLatin1StringView(key));
    // A missing or null text leaves `out` as it was (empty by default); any non-string fails.
    if (value.isUndefined() || value.isNull()) return true;
    if (!value.isString()) return false;
    out = cutText(value.toString());
    return true;
}

bool readBool(const QJsonObject& object, const char* key, bool& out) {
    const QJsonValue value = object.value(QLatin1StringView(key));
    // Booleans have no default here: a missing one fails the report.
    if (!value.isBool()) return false;
    out = value.toBool();
    return true;
}

bool readNumber(const QJsonObject& object, const char* key, double low, double high, double& out) {
    const QJsonValue value = object.value(QLatin1StringView(key));
    if (!value.isDouble()) return false;
    const double number = value.toDouble();
    // Out-of-range numbers fail instead of being clamped: a volume of 1.5 drops the report.
    if (!std::isfinite(number) || number < low || number > high) return false;
    out = number;
    return true;
}

// A time or length: a number, never negative; beyond `limit` it is `limit`.
bool readTime(const QJsonObject& object, const char* key, double limit, double& out) {
    const QJsonValue value = object.value(QLatin1StringView(key));
    if (!value.isDouble()) return false;
    // Unlike readNumber, a value above `limit` is kept as `limit`; negative or NaN fails.
    const std::optional<double> time = clampedTime(value.toDouble(), limit);
    if (!time) return false;
    out = *time;
    return true;
}

// null stands for a length the page does not know (a stream).
bool readDuration(const QJsonObject& object, const char* key, std::optional<double>& out) {
    const QJsonValue value = object.value(QLatin1StringView(key));
    if (value.isNull()) return true;
    double duration = 0;
    // A missing key fails here, since readTime needs a number; only an explicit null means
    // unknown.
    if (!readTime(object, key, kMaxSeconds, duration)) return false;
    // A zero length is taken as none.
    if (duration > 0) out = duration;
    return true;
}

// Art the desktop will fetch: only from the web, never a local file.
QString artAddress(const QJsonValue& value) {
    if (!value.isString()) return {};
    const QString text = value.toString();
    // The length limit is checked on the raw text, before parsing.
    if (text.size() > kMaxArtUrlLength) return {};
    const QUrl url(text, QUrl::StrictMode);
    const QString scheme = url.scheme();
    // An address without a host, or of any scheme but http and https (file: among them), gives no
    // art.
    if (!url.isValid() || url.host().isEmpty() ||
        (scheme != QLatin1StringView("http") && scheme != QLatin1StringView("https"))) {
        return {};
    }
    return text;
}

bool readMetadata(const QJsonValue& value, std::optional<SessionMetadata>& out) {
    if (value.isUndefined() || value.isNull()) return true;
    if (!value.isObject()) return false;
    const QJsonObject object = value.toObject();
    SessionMetadata metadata;
    if (!readText(object, "title", metadata.title) ||
        !readText(object, "artist", metadata.artist) ||
        !readText(object, "album", metadata.album)) {
        return false;
    }
    // Bad art does not fail the metadata; it only leaves artUrl empty.
    metadata.artUrl = artAddress(object.value(QLatin1StringView("artwork")));
    out = metadata;
    return true;
}

bool readPlaybackState(const QJsonValue& value, SessionPlayback& out) {
    if (value.isUndefined()) return true;
    // A non-string value, null included, turns into an empty string and so fails below.
    const QString state = value.toString();
    if (state == QLatin1StringView("none")) {
        out = SessionPlayback::None;
    } else if (state == QLatin1StringView("paused")) {
        out = SessionPlayback::Paused;
    } else if (state == QLatin1StringView("playing")) {
        out = SessionPlayback::Playing;
    } else {
        return false;
    }
    return true;
}

// Actions the desktop has no use for (ads, chapters ...) are left out.
bool readActions(const QJsonValue& value, SessionHandlers& out) {
    if (value.isUndefined()) return true;
    if (!value.isArray()) return false;
    const QJsonArray actions = value.toArray();
    // More than 32 entries fail the whole report, even if all are known names.
    if (actions.size() > kMaxActions) return false;
    for (const QJsonValue& action : actions) {
        if (!action.isString()) return false;
        const QString name = action.toString();
        // Unknown names are skipped and repeats are harmless; each known name only ever sets its
        // flag.
        if (name == QLatin1StringView("play")) out.play = true;
        if (name == QLatin1StringView("pause")) out.pause = true;
        if (name == QLatin1StringView("stop")) out.stop = true;
        if (name == QLatin1StringView("seekto")) out.seekTo = true;
        if (name == QLatin1StringView("nexttrack")) out.nextTrack = true;
        if (name == QLatin1StringView("previoustrack")) out.previousTrack = true;
    }
    return true;
}

bool readPosition(const QJsonValue& value, std::optional<PositionState>& out) {
    if (value.isUndefined() || value.isNull()) return true;
    if (!value.isObject()) return false;
    const QJsonObject object = value.toObject();
    PositionState position;
    if (!readDuration(object, "duration", position.durationS) ||
        !readNumber(object, "playbackRate", -kMaxRate, kMaxRate, position.rate) ||
        position.rate == 0 || !readTime(object, "position", kMaxSeconds, position.positionS) ||
        !readTime(object, "ageMs", kMaxAgeMs, position.ageMs)) {
        return false;
    }
    // A position past a known duration fails the report rather than being clamped.
    if (position.durationS && position.positionS > *position.durationS) return false;
    out = position;
    return true;
}

bool readSession(const QJsonValue& value, PageSnapshot& out) {
    if (value.isUndefined() || value.isNull()) return true;
    if (!value.isObject()) return false;
    const QJsonObject object = value.toObject();
    // The fields are read in this order and stop at the first failure; a missing or null session
    // object is simply no session.
    return readMetadata(object.value(QLatin1StringView("metadata")), out.metadata) &&
           readPlaybackState(object.value(QLatin1StringView("playbackState")), out.playbackState) &&
           readActions(object.value(QLatin1StringView("actions")), out.handlers) &&
           readPosition(object.value(QLatin1StringView("position")), out.position);
}

bool readMedia(const QJsonValue& value, std::optional<MediaElementState>& out) {
    if (value.isUndefined() || value.isNull()) return true;
    if (!value.isObject()) return false;
    const QJsonObject object = value.toObject();
    MediaElementState media;
    // Every media field except src is required; a report whose element lacks any of them is
    // dropped.
    if (!readBool(object, "paused", media.paused) || !readBool(object, "ended", media.ended) ||
        !readTime(object, "currentTime", kMaxSeconds, media.currentTimeS) ||
        !readDuration(object, "duration", media.durationS) ||
        !readNumber(object, "volume", 0, 1, media.volume) ||
        !readNumber(object, "playbackRate", -kMaxRate, kMaxRate, media.rate) ||
        !readBool(object, "seekable", media.seekable) || !readText(object, "src", media.source)) {
        return false;
    }
    out = media;
    return true;
}

}  // namespace

QString cutText(const QString& text) {
    if (text.size() <= kMaxTextLength) return text;
    // Example: if the 512th unit (index 511) is the high half of an emoji, 511 units are kept so
    // no lone half remains.
    const bool splitsPair = text.at(kMaxTextLength - 1).isHighSurrogate();
    return text.left(splitsPair ? kMaxTextLength - 1 : kMaxTextLength);
}

std::optional<double> clampedTime(double value, double limit) {
    if (std::isnan(value) || value < 0) return std::nullopt;
    return std::min(value, limit);
}

std::optional<PageSnapshot> parsePageReport(const QString& json) {
    // The size is checked in UTF-16 units before any parsing, so an oversized report costs no JSON
    // work.
    if (json.size() > kMaxReportLength) return std::nullopt;
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(json.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) return std::nullopt;
    const QJsonObject report = document.object();

    PageSnapshot snapshot;
    double seeks = 0;
    if (!readSession(report.value(QLatin1StringView("session")), snapshot) ||
        !readMedia(report.value(QLatin1StringView("media")), snapshot.media) ||
        !readText(report, "title", snapshot.documentTitle) ||
        !readNumber(report, "seeks", 0, 2147483647.0, seeks) || seeks != std::floor(seeks)) {
        return std::nullopt;
    }
    snapshot.seeks = static_cast<int>(seeks);
    return snapshot;
}

}  // namespace lanpo::desktop::mpris
