#include "platform/download/VersionInfoBlock.h"

#include <algorithm>
#include <string_view>

namespace lanpo::download {

namespace {

constexpr std::uint32_t kFixedInfoSignature = 0xfeef04bd;
constexpr std::uint32_t kFixedInfoBytes = 52;
constexpr std::uint16_t kNodeHeaderBytes = 6;  // length, value length, type

std::uint64_t align4(std::uint64_t at) { return (at + 3) & ~std::uint64_t{3}; }

// One node: wLength, wValueLength, wType, the key (UTF-16, ended by a 0), then on 32-bit
// boundaries (counted from the block's start) the value and the children. Offsets are the
// block's.
struct Node {
    std::u16string key;
    Bytes value;  // a text value's bytes up to its 0 or the node's end
    std::uint64_t childrenAt = 0;
    std::uint64_t end = 0;
};

std::optional<Node> nodeAt(Bytes block, std::uint64_t at, std::uint64_t limit) {
    const auto length = u16At(block, at);
    const auto valueLength = u16At(block, at + 2);
    const auto type = u16At(block, at + 4);
    if (!length || !valueLength || !type || *length < kNodeHeaderBytes || at + *length > limit) {
        return std::nullopt;
    }
    Node node;
    node.end = at + *length;
    std::uint64_t p = at + kNodeHeaderBytes;
    for (;; p += 2) {
        const auto c = p + 2 <= node.end ? u16At(block, p) : std::nullopt;
        if (!c) return std::nullopt;
        if (*c == 0) break;
        node.key += static_cast<char16_t>(*c);
    }
    const std::uint64_t valueAt = std::min(align4(p + 2), node.end);
    if (*type == 1) {
        // Text: wValueLength counts characters, but tools differ in whether the 0 is counted
        // (and some count bytes), so the text is taken up to its 0 or the node's end.
        const std::uint64_t valueEnd =
            std::min(valueAt + 2 * std::uint64_t{*valueLength}, node.end);
        std::uint64_t q = valueAt;
        while (q + 2 <= valueEnd && *u16At(block, q) != 0) q += 2;
        node.value = *bytesAt(block, valueAt, q - valueAt);
        node.childrenAt = align4(valueEnd);
    } else {
        if (valueAt + *valueLength > node.end) return std::nullopt;
        node.value = *bytesAt(block, valueAt, *valueLength);
        node.childrenAt = align4(valueAt + *valueLength);
    }
    return node;
}

// The first child of `parent` keyed `key` for which `take` gives something.
template <typename Take>
auto firstChild(Bytes block, const Node& parent, std::u16string_view key, Take take)
    -> decltype(take(parent)) {
    for (std::uint64_t at = parent.childrenAt; at + kNodeHeaderBytes <= parent.end;) {
        const auto child = nodeAt(block, at, parent.end);
        if (!child) return std::nullopt;
        if (key.empty() || child->key == key) {
            if (auto taken = take(*child)) return taken;
        }
        at = align4(child->end);
    }
    return std::nullopt;
}

// UTF-16LE bytes as UTF-8; an unpaired surrogate becomes U+FFFD.
std::string utf8Of(Bytes utf16) {
    std::string out;
    const auto put = [&out](char32_t c) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xc0 | c >> 6);
            out += static_cast<char>(0x80 | (c & 0x3f));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xe0 | c >> 12);
            out += static_cast<char>(0x80 | (c >> 6 & 0x3f));
            out += static_cast<char>(0x80 | (c & 0x3f));
        } else {
            out += static_cast<char>(0xf0 | c >> 18);
            out += static_cast<char>(0x80 | (c >> 12 & 0x3f));
            out += static_cast<char>(0x80 | (c >> 6 & 0x3f));
            out += static_cast<char>(0x80 | (c & 0x3f));
        }
    };
    for (std::size_t i = 0; i + 1 < utf16.size(); i += 2) {
        const char32_t unit = *u16At(utf16, i);
        const bool high = unit >= 0xd800 && unit < 0xdc00;
        const auto next = i + 3 < utf16.size() ? u16At(utf16, i + 2) : std::nullopt;
        if (high && next && *next >= 0xdc00 && *next < 0xe000) {
            put(0x10000 + ((unit - 0xd800) << 10) + (*next - 0xdc00));
            i += 2;
        } else if (unit >= 0xd800 && unit < 0xe000) {
            put(0xfffd);
        } else {
            put(unit);
        }
    }
    return out;
}

std::optional<WindowsVersion> productVersionOf(const Node& root) {
    if (root.key != u"VS_VERSION_INFO" || root.value.size() < kFixedInfoBytes ||
        u32At(root.value, 0) != kFixedInfoSignature) {
        return std::nullopt;
    }
    const std::uint32_t high = *u32At(root.value, 16);  // dwProductVersionMS
    const std::uint32_t low = *u32At(root.value, 20);   // dwProductVersionLS
    return WindowsVersion{
        static_cast<std::uint16_t>(high >> 16), static_cast<std::uint16_t>(high & 0xffff),
        static_cast<std::uint16_t>(low >> 16), static_cast<std::uint16_t>(low & 0xffff)};
}

}  // namespace

std::optional<ProductVersionInfo> parseVersionInfoBlock(Bytes block) {
    const auto root = nodeAt(block, 0, block.size());
    if (!root) return std::nullopt;
    const auto version = productVersionOf(*root);
    if (!version) return std::nullopt;
    // StringFileInfo, then each string table (one a language) until one names the product.
    const auto name = firstChild(block, *root, u"StringFileInfo", [&](const Node& strings) {
        return firstChild(block, strings, {}, [&](const Node& table) {
            return firstChild(block, table, u"ProductName",
                              [](const Node& value) -> std::optional<std::string> {
                                  if (value.value.empty()) return std::nullopt;
                                  return utf8Of(value.value);
                              });
        });
    });
    if (!name) return std::nullopt;
    return ProductVersionInfo{*version, *name};
}

}  // namespace lanpo::download
