#include "platform/download/PercentEncoding.h"

namespace lanpo::download {

// Bytes from 0x21 to 0x7e are copied as they are; every other byte becomes a percent sign and two
// hex digits.
std::string percentEncodeUrl(std::string_view url) {
    constexpr char kHex[] = "0123456789ABCDEF";
    std::string encoded;
    encoded.reserve(url.size());
    for (const char c : url) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte > 0x20 && byte < 0x7f) {
            encoded += c;
        } else {
            encoded += '%';
            // For example, byte 0xE4 gives "%E4", and a space (0x20) gives "%20".
            encoded += kHex[byte >> 4];
            encoded += kHex[byte & 0x0f];
        }
    }
    return encoded;
}

}  // namespace lanpo::download
