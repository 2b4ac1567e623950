/*
 * Splits a dpkg version into epoch, upstream and revision, and orders two of them: epochs compare
 * as numbers, then comparePart walks each text pair in step, weighing runs of non-digits with
 * weight and comparing runs of digits as numbers.
 */
#include "platform/download/DebianVersion.h"

#include <algorithm>
#include <charconv>

namespace lanpo::download {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

bool allOf(std::string_view text, std::string_view extra) {
    return std::all_of(text.begin(), text.end(), [extra](char c) {
        return isDigit(c) || isAlpha(c) || extra.find(c) != std::string_view::npos;
    });
}

// dpkg's weight of a character among non-digits: "~" below the end of the text, letters
// below every other character.
int weight(char c) {
    // Past the end, at() reads '\0', which weighs 0 like a digit, so "~" (-1) sorts below an ended
    // run and letters above it; "1.0~rc1" against "1.0" gives -1 - 0, so less.
    if (c == '\0' || isDigit(c)) return 0;
    if (isAlpha(c)) return c;
    if (c == '~') return -1;
    // Adding 256 puts every other character above all letters.
    return static_cast<unsigned char>(c) + 256;
}

// One part (upstream or revision): alternately a run of non-digits and a run of digits.
int comparePart(std::string_view a, std::string_view b) {
    std::size_t i = 0;
    std::size_t j = 0;
    const auto at = [](std::string_view text, std::size_t k) {
        return k < text.size() ? text[k] : '\0';
    };
    while (i < a.size() || j < b.size()) {
        while ((i < a.size() && !isDigit(a[i])) || (j < b.size() && !isDigit(b[j]))) {
            const int difference = weight(at(a, i)) - weight(at(b, j));
            if (difference != 0) return difference;
            ++i;
            ++j;
        }
        while (at(a, i) == '0') ++i;
        while (at(b, j) == '0') ++j;
        // Leading zeros are skipped first, so "007" equals "7"; the first differing digit decides
        // only between runs of equal length: "10" against "9" records '1' - '9', but the extra "0"
        // returns 1 before that.
        int firstDifference = 0;
        while (isDigit(at(a, i)) && isDigit(at(b, j))) {
            if (firstDifference == 0) firstDifference = at(a, i) - at(b, j);
            ++i;
            ++j;
        }
        // The longer number, leading zeros gone, is the greater one.
        if (isDigit(at(a, i))) return 1;
        if (isDigit(at(b, j))) return -1;
        if (firstDifference != 0) return firstDifference;
    }
    return 0;
}

}  // namespace

std::optional<DebianVersion> parseDebianVersion(std::string_view text) {
    DebianVersion version;
    // Only the first colon marks the epoch, so later colons stay in the upstream text; an epoch
    // too large for 64 bits fails from_chars.
    if (const auto colon = text.find(':'); colon != std::string_view::npos) {
        const std::string_view epoch = text.substr(0, colon);
        const auto [end, error] =
            std::from_chars(epoch.data(), epoch.data() + epoch.size(), version.epoch);
        if (epoch.empty() || error != std::errc() || end != epoch.data() + epoch.size()) {
            return std::nullopt;
        }
        text.remove_prefix(colon + 1);
    }
    // The last dash splits off the revision, so any earlier dashes stay in the upstream version.
    if (const auto dash = text.rfind('-'); dash != std::string_view::npos) {
        version.revision = text.substr(dash + 1);
        if (version.revision.empty() || !allOf(version.revision, ".+~")) return std::nullopt;
        text = text.substr(0, dash);
    }
    if (text.empty() || !isDigit(text.front()) || !allOf(text, ".+~-:")) return std::nullopt;
    version.upstream = text;
    return version;
}

std::strong_ordering compareDebianVersions(const DebianVersion& a, const DebianVersion& b) {
    if (a.epoch != b.epoch) return a.epoch <=> b.epoch;
    if (const int upstream = comparePart(a.upstream, b.upstream); upstream != 0) {
        return upstream <=> 0;
    }
    return comparePart(a.revision, b.revision) <=> 0;
}

}  // namespace lanpo::download
