// What a download that an earlier run left in the middle is removed from the folder at the
// next start: its part files, and nothing else there.

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "QtPlatformFixture.h"

namespace lanpo::qt {
namespace {

using LeftPartFilesTest = QtPlatformFixture;

TEST_F(LeftPartFilesTest, OnlyThePartFilesOfTheTargetGo) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QStringList ours = {QStringLiteral("升级包.deb.a1B2c3.part"),
                              QStringLiteral("升级包.deb.zzzzzz.part")};
    const QStringList others = {QStringLiteral("升级包.deb"), QStringLiteral("升级包.deb.part"),
                                QStringLiteral("song.mp3.part"),
                                QStringLiteral("other.deb.a1B2c3.part")};
    for (const QString& name : ours + others) {
        QFile file(folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    m_platform.removeLeftPartFiles(folder.filePath(QStringLiteral("升级包.deb")).toStdString());
    QStringList left = QDir(folder.path()).entryList(QDir::Files);
    left.sort();
    QStringList expected = others;
    expected.sort();
    EXPECT_EQ(left, expected);
}

TEST_F(LeftPartFilesTest, AMissingFolderIsNoFault) {
    m_platform.removeLeftPartFiles("/nonexistent-lanpo/升级包.deb");
}

}  // namespace
}  // namespace lanpo::qt
