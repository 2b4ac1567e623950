// The code pages the engine's start-up leaves mapped are given back, and nothing else is: a
// page the process wrote keeps what it wrote, and files that are not code stay mapped.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <QTemporaryDir>
#include <cstdint>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "platform/qt/os/IdleCodePages.h"

namespace lanpo::qt::os {
namespace {

const std::size_t kPage = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
constexpr std::size_t kPages = 8;

struct MappingCase {
    const char* fileName;
    int protection;  // as the file is mapped, privately
    bool written;    // a page is written before the mapping is made read-only
    bool released;   // its pages are unmapped
};

std::ostream& operator<<(std::ostream& out, const MappingCase& c) {
    return out << c.fileName << (c.written ? " written" : "");
}

// Whether this process has the page at `address` mapped (the present bit of its page map,
// which a process may read of itself).
bool mapped(const void* address) {
    const int pagemap = open("/proc/self/pagemap", O_RDONLY);
    std::uint64_t entry = 0;
    const auto offset =
        static_cast<off_t>(reinterpret_cast<std::uintptr_t>(address) / kPage * sizeof entry);
    const bool read = pread(pagemap, &entry, sizeof entry, offset) == sizeof entry;
    close(pagemap);
    return read && (entry >> 63) != 0;
}

class IdleCodePagesTest : public testing::TestWithParam<MappingCase> {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_folder.isValid());
        const std::string path =
            m_folder.filePath(QString::fromLatin1(GetParam().fileName)).toStdString();
        m_bytes.resize(kPages * kPage);
        for (std::size_t i = 0; i < m_bytes.size(); ++i) m_bytes[i] = static_cast<char>(i * 7);
        const int file = open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0600);
        ASSERT_EQ(write(file, m_bytes.data(), m_bytes.size()),
                  static_cast<ssize_t>(m_bytes.size()));
        const int protection = GetParam().protection | (GetParam().written ? PROT_WRITE : 0);
        m_map = static_cast<char*>(mmap(nullptr, m_bytes.size(), protection, MAP_PRIVATE, file, 0));
        close(file);
        ASSERT_NE(m_map, MAP_FAILED);
        if (GetParam().written) {
            m_map[kPage] = '!';
            m_bytes[kPage] = '!';
            ASSERT_EQ(mprotect(m_map, m_bytes.size(), GetParam().protection), 0);
        }
        volatile char sum = 0;
        for (std::size_t page = 0; page < kPages; ++page) sum = sum + m_map[page * kPage];
    }
    void TearDown() override {
        if (m_map != nullptr && m_map != MAP_FAILED) munmap(m_map, m_bytes.size());
    }

    QTemporaryDir m_folder;
    std::vector<char> m_bytes;
    char* m_map = nullptr;
};

TEST_P(IdleCodePagesTest, UnmapsOnlyUnwrittenCodeAndKeepsEveryByte) {
    for (std::size_t page = 0; page < kPages; ++page) ASSERT_TRUE(mapped(m_map + page * kPage));

    EXPECT_GT(releaseIdleCodePages(), 0u);  // this program's own code at the least

    for (std::size_t page = 0; page < kPages; ++page)
        EXPECT_EQ(mapped(m_map + page * kPage), !GetParam().released) << "page " << page;
    // Whatever was unmapped reads back as it was, and what was written is still there.
    EXPECT_EQ(std::memcmp(m_map, m_bytes.data(), m_bytes.size()), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Mappings, IdleCodePagesTest,
    testing::Values(MappingCase{"libprobe.so", PROT_READ | PROT_EXEC, false, true},
                    MappingCase{"libprobe.so.6.4.2", PROT_READ, false, true},
                    // relocated data: written at load, read-only afterwards
                    MappingCase{"libprobe.so.6", PROT_READ, true, false},
                    // a font or a cache: not code, which its owner may unmap at any time
                    MappingCase{"probe.ttc", PROT_READ, false, false},
                    MappingCase{"probe.sox", PROT_READ | PROT_EXEC, false, false}));

}  // namespace
}  // namespace lanpo::qt::os
