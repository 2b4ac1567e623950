/*
 * Reads one to four dotted decimal numbers into the array, leaving unread parts at the zero it
 * starts with, and prints all four back with dots between them.
 */
#include "platform/download/WindowsVersion.h"

#include <charconv>
#include <limits>

namespace lanpo::download {

std::optional<WindowsVersion> parseWindowsVersion(std::string_view text) {
    WindowsVersion version{};
    std::size_t part = 0;
    for (;;) {
        // Reached only when a fourth number was followed by a dot, so "1.2.3.4.5" and "1.2.3.4."
        // both fail.
        if (part == version.size()) return std::nullopt;
        const auto dot = text.find('.');
        const std::string_view number = text.substr(0, dot);
        unsigned value = 0;
        const auto [end, error] =
            std::from_chars(number.data(), number.data() + number.size(), value);
        // from_chars takes no sign, so "+1" and "-1" fail; the end check rejects trailing text
        // such as "2a".
        if (number.empty() || error != std::errc() || end != number.data() + number.size() ||
            value > std::numeric_limits<std::uint16_t>::max()) {
            return std::nullopt;
        }
        version[part++] = static_cast<std::uint16_t>(value);
        if (dot == std::string_view::npos) return version;
        text.remove_prefix(dot + 1);
    }
}

std::string windowsVersionText(const WindowsVersion& version) {
    std::string text;
    for (const std::uint16_t number : version) {
        if (!text.empty()) text += '.';
        text += std::to_string(number);
    }
    return text;
}

}  // namespace lanpo::download
