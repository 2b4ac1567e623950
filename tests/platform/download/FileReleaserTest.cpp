// The releaser closes every descriptor handed to it, at the latest by its own end, so that a
// cancelled transfer's removed part file gives its pages back without anyone waiting for it.

#include "platform/download/FileReleaser.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <vector>

namespace lanpo::download {
namespace {

bool isOpen(int fd) { return fcntl(fd, F_GETFD) != -1 || errno != EBADF; }

class FileReleaserTest : public ::testing::TestWithParam<int> {};

TEST_P(FileReleaserTest, ClosesEveryDescriptorByItsEnd) {
    std::vector<int> handed;
    {
        FileReleaser releaser;
        for (int i = 0; i < GetParam(); ++i) {
            FILE* file = std::tmpfile();  // already without a name, as a discarded part file
            ASSERT_NE(file, nullptr);
            const int fd = dup(fileno(file));
            std::fclose(file);
            handed.push_back(fd);
            releaser.release(fd);
        }
    }
    for (const int fd : handed) EXPECT_FALSE(isOpen(fd)) << "descriptor " << fd;
}

INSTANTIATE_TEST_SUITE_P(Counts, FileReleaserTest, ::testing::Values(0, 1, 5));

}  // namespace
}  // namespace lanpo::download
