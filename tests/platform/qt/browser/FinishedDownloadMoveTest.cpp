// A finished download goes to its name or the next free one, also when another file takes
// the name in the instant between the choice and the rename (made here by the rename's seam,
// just before the rename): that file stays as it was, and the download is never thrown away.

#include "platform/qt/browser/FinishedDownloadMove.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <ostream>
#include <vector>

namespace lanpo::qt::browser {
namespace {

const QByteArray kDownload = "the page's file";
const QByteArray kTheirs = "a file of the user's";

struct MoveCase {
    const char* title;
    std::vector<const char*> existing;  // in the folder before the move
    std::vector<const char*> racing;    // made just before the first, second ... rename
    const char* saved;                  // empty: not moved, the part file stays
    bool raceEveryTry = false;          // the name tried is always taken just before
    bool folderGone = false;            // the folder went away before the move
};

std::ostream& operator<<(std::ostream& out, const MoveCase& c) { return out << c.title; }

void write(const QString& path, const QByteArray& content) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
}

QByteArray contentOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class FinishedDownloadMoveTest : public testing::TestWithParam<MoveCase> {};

TEST_P(FinishedDownloadMoveTest, SavesUnderTheNextFreeNameAndReplacesNothing) {
    const MoveCase& c = GetParam();
    QTemporaryDir temporary;
    ASSERT_TRUE(temporary.isValid());
    const QDir home(temporary.path());
    const QString part = home.filePath(QStringLiteral("歌.mp3.part"));
    write(part, kDownload);
    const QDir folder(c.folderGone ? home.filePath(QStringLiteral("gone")) : home.path());
    std::vector<QString> theirs;
    for (const char* name : c.existing) theirs.push_back(QString::fromUtf8(name));
    for (const QString& name : theirs) write(folder.filePath(name), kTheirs);

    std::size_t renames = 0;
    const RenameWithoutReplacing racingRename = [&](const QString& from, const QString& to) {
        QString racer;
        if (c.raceEveryTry) racer = QFileInfo(to).fileName();
        if (renames < c.racing.size()) racer = QString::fromUtf8(c.racing[renames]);
        ++renames;
        if (!racer.isEmpty()) {
            write(folder.filePath(racer), kTheirs);
            theirs.push_back(racer);
        }
        return os::renameWithoutReplacing(from, to);
    };
    const QString saved = moveToFreeName(part, folder, QStringLiteral("歌.mp3"), racingRename);

    EXPECT_EQ(saved.toStdString(), c.saved);
    for (const QString& name : theirs) {
        EXPECT_EQ(contentOf(folder.filePath(name)), kTheirs) << name.toStdString();
    }
    if (saved.isEmpty()) {
        EXPECT_EQ(contentOf(part), kDownload) << "the finished download was lost";
    } else {
        EXPECT_EQ(contentOf(folder.filePath(saved)), kDownload);
        EXPECT_FALSE(QFile::exists(part));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FinishedDownloadMoveTest,
    testing::Values(MoveCase{"free", {}, {}, "歌.mp3"},
                    MoveCase{"takenBefore", {"歌.mp3"}, {}, "歌 (1).mp3"},
                    MoveCase{"takenBeforeTheRename", {}, {"歌.mp3"}, "歌 (1).mp3"},
                    MoveCase{"nextTakenToo", {}, {"歌.mp3", "歌 (1).mp3"}, "歌 (2).mp3"},
                    MoveCase{"takenBeforeAndRacing", {"歌.mp3"}, {"歌 (1).mp3"}, "歌 (2).mp3"},
                    MoveCase{"alwaysTaken", {}, {}, "", /*raceEveryTry=*/true},
                    MoveCase{"folderGone", {}, {}, "", false, /*folderGone=*/true}),
    [](const auto& info) { return std::string(info.param.title); });

// A broken link holds a name as well as a file does: it is left alone.
TEST(FinishedDownloadMove, ABrokenLinkKeepsItsName) {
    QTemporaryDir temporary;
    ASSERT_TRUE(temporary.isValid());
    const QDir folder(temporary.path());
    const QString part = folder.filePath(QStringLiteral("a.mp3.part"));
    write(part, kDownload);
    ASSERT_EQ(::symlink("nowhere", QFile::encodeName(folder.filePath(QStringLiteral("a.mp3")))), 0);
    EXPECT_EQ(moveToFreeName(part, folder, QStringLiteral("a.mp3")).toStdString(), "a (1).mp3");
    EXPECT_EQ(QFileInfo(folder.filePath(QStringLiteral("a.mp3"))).symLinkTarget(),
              folder.filePath(QStringLiteral("nowhere")));
}

}  // namespace
}  // namespace lanpo::qt::browser
