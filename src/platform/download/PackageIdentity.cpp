#include "platform/download/PackageIdentity.h"

#include <archive.h>
#include <archive_entry.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <memory>
#include <span>
#include <string_view>

#include "platform/download/MappedFile.h"

namespace lanpo::download {

namespace {

// A control member or control file beyond these is no package this program reads: real ones
// are a few kilobytes, and the limits keep a hostile archive from filling the memory.
constexpr la_int64_t kMaxControlMemberBytes = 4 * 1024 * 1024;
constexpr la_int64_t kMaxControlFileBytes = 1024 * 1024;

using Archive = std::unique_ptr<archive, decltype(&archive_read_free)>;

// The whole current entry, or nothing when it is larger than `limit` or cannot be read.
std::optional<std::string> entryContent(archive* from, archive_entry* entry, la_int64_t limit) {
    if (archive_entry_size_is_set(entry) && archive_entry_size(entry) > limit) return std::nullopt;
    std::string content;
    char buffer[16 * 1024];
    for (;;) {
        const la_ssize_t n = archive_read_data(from, buffer, sizeof buffer);
        if (n < 0) return std::nullopt;
        if (n == 0) return content;
        if (static_cast<la_int64_t>(content.size()) + n > limit) return std::nullopt;
        content.append(buffer, static_cast<std::size_t>(n));
    }
}

// Gives libarchive `bytes` a piece at a time and none once the transfer is cancelled: a
// compressed piece unpacks to 128 MiB at the very most (zstd's densest), so a cancel is seen
// within milliseconds even while a large member is skipped. It must outlive the archive
// reader it is opened in.
class PieceSource {
public:
    PieceSource(std::span<const std::uint8_t> bytes, const CancelCheck& cancelled)
        : m_rest(bytes), m_cancelled(cancelled) {}

    bool openIn(archive* reader) {
        return archive_read_open(reader, this, nullptr, &PieceSource::next, nullptr) == ARCHIVE_OK;
    }

private:
    static constexpr std::size_t kPieceBytes = 4096;

    static la_ssize_t next(archive* reader, void* self, const void** piece) {
        auto& source = *static_cast<PieceSource*>(self);
        if (source.m_cancelled()) {
            archive_set_error(reader, ECANCELED, "cancelled");
            return ARCHIVE_FATAL;
        }
        const std::size_t size = std::min(kPieceBytes, source.m_rest.size());
        *piece = source.m_rest.data();
        source.m_rest = source.m_rest.subspan(size);
        return static_cast<la_ssize_t>(size);
    }

    std::span<const std::uint8_t> m_rest;
    const CancelCheck& m_cancelled;
};

// The control file inside control.tar, control.tar.gz, .xz or .zst.
std::optional<std::string> controlFileOf(const std::string& controlMember,
                                         const CancelCheck& cancelled) {
    PieceSource source(
        {reinterpret_cast<const std::uint8_t*>(controlMember.data()), controlMember.size()},
        cancelled);
    const Archive tar(archive_read_new(), archive_read_free);
    archive_read_support_filter_gzip(tar.get());
    archive_read_support_filter_xz(tar.get());
    archive_read_support_filter_zstd(tar.get());
    archive_read_support_format_tar(tar.get());
    if (!source.openIn(tar.get())) return std::nullopt;
    archive_entry* entry = nullptr;
    while (archive_read_next_header(tar.get(), &entry) == ARCHIVE_OK) {
        const std::string_view name = archive_entry_pathname(entry);
        if (name == "./control" || name == "control") {
            return entryContent(tar.get(), entry, kMaxControlFileBytes);
        }
    }
    return std::nullopt;
}

// The members of a Debian package in dpkg's order: "debian-binary" (format 2.x) first, then
// the control member.
std::optional<std::string> controlFileOfPackage(std::span<const std::uint8_t> bytes,
                                                const CancelCheck& cancelled) {
    PieceSource source(bytes, cancelled);
    const Archive ar(archive_read_new(), archive_read_free);
    archive_read_support_format_ar(ar.get());
    if (!source.openIn(ar.get())) return std::nullopt;
    archive_entry* entry = nullptr;
    if (archive_read_next_header(ar.get(), &entry) != ARCHIVE_OK ||
        std::string_view(archive_entry_pathname(entry)) != "debian-binary") {
        return std::nullopt;
    }
    const auto format = entryContent(ar.get(), entry, 64);
    if (!format || !format->starts_with("2.")) return std::nullopt;
    if (archive_read_next_header(ar.get(), &entry) != ARCHIVE_OK ||
        !std::string_view(archive_entry_pathname(entry)).starts_with("control.tar")) {
        return std::nullopt;
    }
    const auto member = entryContent(ar.get(), entry, kMaxControlMemberBytes);
    return member ? controlFileOf(*member, cancelled) : std::nullopt;
}

std::string_view trimmed(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

bool sameNoCase(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) ==
               std::tolower(static_cast<unsigned char>(y));
    });
}

}  // namespace

std::optional<PackageIdentity> parseControlFile(std::string_view text) {
    PackageIdentity identity;
    while (!text.empty()) {
        const auto end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (trimmed(line).empty()) break;  // the end of the first paragraph
        // Continuation lines (a leading blank) and comments belong to no field read here.
        if (line.front() == ' ' || line.front() == '\t' || line.front() == '#') continue;
        const auto colon = line.find(':');
        if (colon == std::string_view::npos) return std::nullopt;
        const std::string_view field = line.substr(0, colon);
        const std::string value(trimmed(line.substr(colon + 1)));
        if (sameNoCase(field, "Package")) identity.name = value;
        if (sameNoCase(field, "Version")) identity.version = value;
        if (sameNoCase(field, "Architecture")) identity.architecture = value;
    }
    if (identity.name.empty() || identity.version.empty() || identity.architecture.empty()) {
        return std::nullopt;
    }
    return identity;
}

std::optional<PackageIdentity> readPackageIdentity(int fd, const CancelCheck& cancelled) {
    const MappedFile file(fd);
    if (file.bytes().empty()) return std::nullopt;
    const auto control = controlFileOfPackage(file.bytes(), cancelled);
    return control ? parseControlFile(*control) : std::nullopt;
}

}  // namespace lanpo::download
