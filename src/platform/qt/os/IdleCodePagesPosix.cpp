#include "platform/qt/os/IdleCodePages.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace lanpo::qt::os {

namespace {

struct Mapping {
    std::uintptr_t start = 0;
    std::uintptr_t end = 0;
    std::string perms;
    std::string path;
    std::size_t residentKib = 0;
    std::size_t writtenKib = 0;  // the private copies of pages written in this process
    std::size_t lockedKib = 0;
};

std::string executablePath() {
    std::string path(4096, '\0');
    const ssize_t length = readlink("/proc/self/exe", path.data(), path.size());
    path.resize(length > 0 ? static_cast<std::size_t>(length) : 0);
    return path;
}

// A shared library's file name: "libname.so" with or without a version after it.
bool isSharedLibrary(const std::string& path) {
    const auto suffix = path.rfind(".so");
    return suffix != std::string::npos && suffix > path.rfind('/') &&
           (suffix + 3 == path.size() || path[suffix + 3] == '.');
}

// Code and read-only data of the executable or a shared library, the files that stay mapped
// from their load to the end of the process. Other mappings (fonts, caches, shared memory,
// devices), which the program may unmap and reuse at any time, are left as they are.
bool isIdleCode(const Mapping& mapping, const std::string& executable) {
    const bool readOnlyPrivate = mapping.perms == "r-xp" || mapping.perms == "r--p";
    const bool code = isSharedLibrary(mapping.path) || mapping.path == executable;
    return readOnlyPrivate && code && mapping.residentKib > 0 && mapping.writtenKib == 0 &&
           mapping.lockedKib == 0;
}

std::size_t field(const std::string& line) {
    std::istringstream in(line.substr(line.find(':') + 1));
    std::size_t kib = 0;
    in >> kib;
    return kib;
}

// The mappings of /proc/self/smaps: a header line per mapping ("start-end perms offset dev
// inode path"), then its "Name: value kB" fields.
std::vector<Mapping> readMappings() {
    std::vector<Mapping> mappings;
    std::ifstream smaps("/proc/self/smaps");
    std::string line;
    while (std::getline(smaps, line)) {
        const auto colon = line.find(':');
        const auto dash = line.find('-');
        if (dash != std::string::npos && (colon == std::string::npos || dash < colon)) {
            Mapping mapping;
            std::istringstream header(line);
            std::string range, offset, device, inode;
            header >> range >> mapping.perms >> offset >> device >> inode;
            std::getline(header >> std::ws, mapping.path);
            mapping.start = std::stoull(range.substr(0, dash), nullptr, 16);
            mapping.end = std::stoull(range.substr(dash + 1), nullptr, 16);
            mappings.push_back(std::move(mapping));
        } else if (!mappings.empty()) {
            if (line.starts_with("Rss:")) mappings.back().residentKib = field(line);
            if (line.starts_with("Anonymous:")) mappings.back().writtenKib = field(line);
            if (line.starts_with("Locked:")) mappings.back().lockedKib = field(line);
        }
    }
    return mappings;
}

}  // namespace

std::size_t releaseIdleCodePages() {
    const std::string executable = executablePath();
    std::size_t released = 0;
    for (const Mapping& mapping : readMappings()) {
        if (!isIdleCode(mapping, executable)) continue;
        // On a private file mapping none of whose pages was written, dropping the pages loses
        // nothing: the next access maps the file's page again.
        if (madvise(reinterpret_cast<void*>(mapping.start), mapping.end - mapping.start,
                    MADV_DONTNEED) == 0)
            released += mapping.residentKib;
    }
    return released;
}

}  // namespace lanpo::qt::os
