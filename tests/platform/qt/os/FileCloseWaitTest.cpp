// The program's end waits for the browser engine to let go of its cookie file: until no
// descriptor of the process refers to the file, and no longer than its limit.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <QFile>
#include <QTemporaryDir>
#include <chrono>
#include <ostream>
#include <thread>
#include <vector>

#include "platform/qt/os/FileCloseWait.h"

namespace lanpo::qt::os {
namespace {

using std::chrono::milliseconds;

struct Case {
    const char* what;
    int opened;  // descriptors of the file open when the wait begins
    int closed;  // of them, closed by another thread during the wait
    bool letGo;  // what the wait says
};

std::ostream& operator<<(std::ostream& out, const Case& c) { return out << c.what; }

class FileCloseWaitTest : public testing::TestWithParam<Case> {};

TEST_P(FileCloseWaitTest, EndsWhenTheLastDescriptorIsClosedOrAtTheLimit) {
    const Case& c = GetParam();
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("Cookies"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();

    std::vector<int> descriptors;
    for (int i = 0; i < c.opened; ++i)
        descriptors.push_back(::open(QFile::encodeName(path).constData(), O_RDWR | O_CLOEXEC));
    FileCloseWait wait(path);
    std::thread closer([&descriptors, n = c.closed] {
        for (int i = 0; i < n; ++i) ::close(descriptors[i]);
    });
    // A wait that should end does so long before this limit; one that should not, at it.
    const milliseconds limit = c.letGo ? milliseconds(10000) : milliseconds(100);
    EXPECT_EQ(wait.wait(limit), c.letGo);
    closer.join();
    for (int i = c.closed; i < c.opened; ++i) ::close(descriptors[i]);
}

INSTANTIATE_TEST_SUITE_P(Table, FileCloseWaitTest,
                         testing::Values(Case{"not open here", 0, 0, true},
                                         Case{"closed by another thread", 1, 1, true},
                                         Case{"both of two closed", 2, 2, true},
                                         Case{"one of two still open", 2, 1, false},
                                         Case{"never closed", 1, 0, false}));

TEST(FileCloseWait, AFileThatIsNotThereIsNotWaitedFor) {
    QTemporaryDir folder;
    FileCloseWait wait(folder.filePath(QStringLiteral("Cookies")));
    EXPECT_TRUE(wait.wait(milliseconds(10000)));
}

}  // namespace
}  // namespace lanpo::qt::os
