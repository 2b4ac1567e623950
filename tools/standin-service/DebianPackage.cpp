/*
 * Builds a Debian package in memory whose bytes depend only on the control fields and the filler
 * size. It first assembles two ustar archives: the control tar with the control file, and the data
 * tar with a note and pseudo-random filler under the doc folder. Each tar is wrapped in gzip made
 * of stored deflate blocks. The ar archive then holds debian-binary, control.tar.gz and
 * data.tar.gz in that order.
 */
#include "DebianPackage.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace standin {

namespace {

// Fixed, so that the same options always serve the same bytes.
constexpr std::uint32_t kModified = 1'325'376'000;  // 2012-01-01

// --- tar (ustar) ---

void putOctal(char* field, std::size_t width, std::uint64_t value) {
    // The width counts the terminating NUL, so a field gets width − 1 zero-padded octal digits;
    // 0644 in the 8-byte mode field becomes "0000644" and a NUL.
    std::snprintf(field, width, "%0*llo", static_cast<int>(width - 1),
                  static_cast<unsigned long long>(value));
}

void addTarEntry(std::string& tar, const std::string& name, const std::string& content,
                 bool folder) {
    std::array<char, 512> header{};
    std::memcpy(header.data(), name.data(), name.size());  // names here are short
    putOctal(&header[100], 8, folder ? 0755 : 0644);
    putOctal(&header[108], 8, 0);  // root
    putOctal(&header[116], 8, 0);
    // Folders record size 0 and get no content blocks.
    putOctal(&header[124], 12, folder ? 0 : content.size());
    putOctal(&header[136], 12, kModified);
    header[156] = folder ? '5' : '0';
    std::memcpy(&header[257], "ustar", 6);
    std::memcpy(&header[263], "00", 2);
    std::memcpy(&header[265], "root", 4);
    std::memcpy(&header[297], "root", 4);
    // The checksum counts its own field as blanks.
    std::memset(&header[148], ' ', 8);
    unsigned sum = 0;
    for (const char c : header) sum += static_cast<unsigned char>(c);
    // The sum covers all 512 header bytes, read as unsigned, with the checksum field blank. The
    // field is stored as six octal digits, a NUL and then the space that follows.
    std::snprintf(&header[148], 7, "%06o", sum);
    header[155] = ' ';
    tar.append(header.data(), header.size());
    if (folder) return;
    tar += content;
    // The content is padded to whole 512-byte blocks: 53 bytes get 459 zeros, and 1024 bytes get
    // none.
    tar.append((512 - content.size() % 512) % 512, '\0');
}

// Two zero blocks end the archive.
void endTar(std::string& tar) { tar.append(1024, '\0'); }

// --- gzip with stored deflate blocks: the filler would not shrink anyway ---

std::uint32_t crc32(const std::string& bytes) {
    static const auto table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t c = i;
            // The reflected CRC-32 polynomial that gzip uses, giving one table entry per byte
            // value.
            for (int k = 0; k < 8; ++k) c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const char b : bytes)
        crc = table[(crc ^ static_cast<unsigned char>(b)) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

void putLittleEndian(std::string& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

std::string gzipStored(const std::string& bytes) {
    std::string out("\x1f\x8b\x08\x00\x00\x00\x00\x00\x00\x03", 10);  // no name, Unix
    constexpr std::size_t kBlock = 65535;
    std::size_t offset = 0;
    // The do-while writes a block even for empty input, so the stream always ends with a final
    // block. For example, 70 000 bytes give a block of 65 535 bytes, then a final block of 4 465.
    do {
        const std::size_t n = std::min(kBlock, bytes.size() - offset);
        const bool last = offset + n == bytes.size();
        out += static_cast<char>(last ? 1 : 0);  // BFINAL, BTYPE 00 (stored)
        putLittleEndian(out, static_cast<std::uint32_t>(n), 2);
        // NLEN is the ones' complement of LEN.
        putLittleEndian(out, static_cast<std::uint32_t>(~n & 0xFFFF), 2);
        out.append(bytes, offset, n);
        offset += n;
    } while (offset < bytes.size());
    putLittleEndian(out, crc32(bytes), 4);
    // The trailer's size field holds the length modulo 2^32.
    putLittleEndian(out, static_cast<std::uint32_t>(bytes.size()), 4);
    return out;
}

// --- ar ---

void addArMember(std::string& ar, const std::string& name, const std::string& content) {
    char header[61];
    // The header has fixed-width fields: a 16-character name, decimal mtime, owner and group 0,
    // octal mode, decimal size, then a backquote and newline, 60 bytes in all. The 61st byte only
    // takes snprintf's NUL and is not appended.
    std::snprintf(header, sizeof header, "%-16s%-12u%-6d%-6d%-8o%-10zu`\n", name.c_str(), kModified,
                  0, 0, 0100644, content.size());
    ar.append(header, 60);
    ar += content;
    // Members start on even offsets, so odd-sized content is padded with one newline.
    if (content.size() % 2 != 0) ar += '\n';
}

// Random bytes from a fixed seed (xorshift): the same filler every time, and nothing a
// compressor could shrink.
std::string filler(std::size_t size) {
    std::string bytes(size, '\0');
    std::uint64_t state = 0x9E3779B97F4A7C15ull;
    for (std::size_t i = 0; i < size; ++i) {
        // An xorshift64 step with shifts 13, 7 and 17; each output byte is the top byte of the
        // state.
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        bytes[i] = static_cast<char>(state >> 56);
    }
    return bytes;
}

constexpr char kDoc[] = "./usr/share/doc/lanpo-musicbox/";

}  // namespace

std::string makeDebianPackage(const DebianControl& fields, std::size_t fillerSize) {
    // Installed-Size is in KiB: the filler size rounded up, plus one. So 1 025 filler bytes give
    // 3, and no filler gives 1.
    const std::string control =
        "Package: " + fields.package + "\nVersion: " + fields.version +
        "\nArchitecture: " + fields.architecture +
        "\n"
        "Maintainer: Lanpo Stand-in Service <standin@example.com>\n"
        "Installed-Size: " +
        std::to_string((fillerSize + 1023) / 1024 + 1) +
        "\n"
        "Section: sound\n"
        "Priority: optional\n"
        "Description: stand-in upgrade of the local test service\n"
        " Served by lanpo-standin-service to test the client's online update. It installs\n"
        " only a note and a filler file under /usr/share/doc/lanpo-musicbox.\n";
    std::string controlTar;
    addTarEntry(controlTar, "./", "", true);
    addTarEntry(controlTar, "./control", control, false);
    endTar(controlTar);

    std::string dataTar;
    // Each folder comes before the entries it holds, parents first.
    for (const char* folder : {"./", "./usr/", "./usr/share/", "./usr/share/doc/", kDoc}) {
        addTarEntry(dataTar, folder, "", true);
    }
    addTarEntry(dataTar, std::string(kDoc) + "upgrade-note",
                "Stand-in upgrade package of the local test service.\n", false);
    addTarEntry(dataTar, std::string(kDoc) + "filler", filler(fillerSize), false);
    endTar(dataTar);

    std::string deb = "!<arch>\n";
    addArMember(deb, "debian-binary", "2.0\n");
    addArMember(deb, "control.tar.gz",
                fields.readable ? gzipStored(controlTar) : filler(controlTar.size()));
    addArMember(deb, "data.tar.gz", gzipStored(dataTar));
    return deb;
}

}  // namespace standin
