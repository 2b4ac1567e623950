#include "platform/download/PeVersionResource.h"

#include <vector>

namespace lanpo::download {

namespace {

constexpr std::uint16_t kResourceTypeVersion = 16;  // RT_VERSION
constexpr std::uint32_t kResourceDirectoryIndex = 2;
// The loader refuses more; a file claiming more is broken.
constexpr std::uint16_t kMaxSections = 96;
// A version block's length is a 16-bit number, so a larger resource is no version block.
constexpr std::uint32_t kMaxVersionInfoBytes = 0xffff;
constexpr std::uint32_t kSubdirectoryBit = 0x80000000u;

struct Section {
    std::uint32_t virtualAddress = 0;
    std::uint32_t rawSize = 0;
    std::uint32_t rawOffset = 0;
};

class Image {
public:
    Image(Bytes file, std::vector<Section> sections)
        : m_file(file), m_sections(std::move(sections)) {}

    // The file's bytes of the image range [rva, rva + count): all inside the raw data of one
    // section (bytes a section has only in memory are not in the file to be read).
    std::optional<Bytes> at(std::uint32_t rva, std::uint32_t count) const {
        for (const Section& section : m_sections) {
            if (rva < section.virtualAddress) continue;
            const std::uint64_t into = rva - section.virtualAddress;
            if (into >= section.rawSize) continue;
            if (count > section.rawSize - into) return std::nullopt;
            return bytesAt(m_file, section.rawOffset + into, count);
        }
        return std::nullopt;
    }

private:
    Bytes m_file;
    std::vector<Section> m_sections;
};

struct Headers {
    std::uint16_t machine = 0;
    std::uint32_t resourceRva = 0;
    std::uint32_t resourceSize = 0;
    std::vector<Section> sections;
};

std::optional<Headers> readHeaders(Bytes file) {
    const auto dosMagic = bytesAt(file, 0, 2);
    if (!dosMagic || (*dosMagic)[0] != 'M' || (*dosMagic)[1] != 'Z') return std::nullopt;
    const auto peOffset = u32At(file, 0x3c);
    if (!peOffset) return std::nullopt;
    const auto signature = bytesAt(file, *peOffset, 4);
    if (!signature || (*signature)[0] != 'P' || (*signature)[1] != 'E' || (*signature)[2] != 0 ||
        (*signature)[3] != 0) {
        return std::nullopt;
    }
    const std::uint64_t coff = std::uint64_t{*peOffset} + 4;
    const auto machine = u16At(file, coff);
    const auto sectionCount = u16At(file, coff + 2);
    const auto optionalSize = u16At(file, coff + 16);
    if (!machine || !sectionCount || !optionalSize || *sectionCount > kMaxSections) {
        return std::nullopt;
    }

    // The optional header, cut to its declared size: the data directories lie inside it.
    const std::uint64_t optionalAt = coff + 20;
    const auto optional = bytesAt(file, optionalAt, *optionalSize);
    if (!optional) return std::nullopt;
    const auto magic = u16At(*optional, 0);
    if (!magic || (*magic != 0x10b && *magic != 0x20b)) return std::nullopt;  // PE32, PE32+
    const std::uint32_t countAt = *magic == 0x10b ? 92 : 108;
    const auto directoryCount = u32At(*optional, countAt);
    if (!directoryCount || *directoryCount <= kResourceDirectoryIndex) return std::nullopt;
    const std::uint64_t resourceEntry = countAt + 4 + 8 * kResourceDirectoryIndex;
    const auto resourceRva = u32At(*optional, resourceEntry);
    const auto resourceSize = u32At(*optional, resourceEntry + 4);
    if (!resourceRva || !resourceSize || *resourceSize == 0) return std::nullopt;

    Headers headers{*machine, *resourceRva, *resourceSize, {}};
    const std::uint64_t tableAt = optionalAt + *optionalSize;
    for (std::uint16_t i = 0; i < *sectionCount; ++i) {
        const auto entry = bytesAt(file, tableAt + 40 * std::uint64_t{i}, 40);
        if (!entry) return std::nullopt;
        headers.sections.push_back({*u32At(*entry, 12), *u32At(*entry, 16), *u32At(*entry, 20)});
    }
    return headers;
}

// The data field of the entry of the directory at `directory` (an offset in the tree) whose
// id is `id`, or of its first entry when `id` is nothing.
std::optional<std::uint32_t> entryOf(Bytes tree, std::uint32_t directory,
                                     std::optional<std::uint16_t> id) {
    const auto named = u16At(tree, std::uint64_t{directory} + 12);
    const auto numbered = u16At(tree, std::uint64_t{directory} + 14);
    if (!named || !numbered) return std::nullopt;
    const std::uint32_t count = std::uint32_t{*named} + *numbered;
    // Named entries come first; an id is looked for among the numbered ones only.
    for (std::uint32_t i = id ? *named : 0; i < count; ++i) {
        const std::uint64_t entry = std::uint64_t{directory} + 16 + 8 * std::uint64_t{i};
        const auto name = u32At(tree, entry);
        const auto data = u32At(tree, entry + 4);
        if (!name || !data) return std::nullopt;
        if (!id || *name == *id) return *data;
    }
    return std::nullopt;
}

// The subdirectory a directory entry's data field points to.
std::optional<std::uint32_t> subdirectory(std::optional<std::uint32_t> data) {
    if (!data || (*data & kSubdirectoryBit) == 0) return std::nullopt;
    return *data & ~kSubdirectoryBit;
}

}  // namespace

std::optional<PeVersionResource> readPeVersionResource(Bytes file) {
    const auto headers = readHeaders(file);
    if (!headers) return std::nullopt;
    const Image image(file, headers->sections);
    const auto tree = image.at(headers->resourceRva, headers->resourceSize);
    if (!tree) return std::nullopt;

    // Type, then the first name (a program has one version block), then its first language.
    const auto names = subdirectory(entryOf(*tree, 0, kResourceTypeVersion));
    if (!names) return std::nullopt;
    const auto languages = subdirectory(entryOf(*tree, *names, std::nullopt));
    if (!languages) return std::nullopt;
    const auto leaf = entryOf(*tree, *languages, std::nullopt);
    if (!leaf || (*leaf & kSubdirectoryBit) != 0) return std::nullopt;

    const auto dataRva = u32At(*tree, std::uint64_t{*leaf});
    const auto dataSize = u32At(*tree, std::uint64_t{*leaf} + 4);
    if (!dataRva || !dataSize || *dataSize > kMaxVersionInfoBytes) return std::nullopt;
    const auto versionInfo = image.at(*dataRva, *dataSize);
    if (!versionInfo) return std::nullopt;
    return PeVersionResource{headers->machine, *versionInfo};
}

}  // namespace lanpo::download
