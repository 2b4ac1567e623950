// Files from the page are saved under the server's name made harmless, and never over a
// file that is already there.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <ostream>

#include "platform/qt/browser/SafeFileName.h"

namespace lanpo::qt::browser {
namespace {

// The name given when nothing of the suggested one is left.
const QString kFallback = QStringLiteral("下载文件");

struct NameCase {
    const char* suggested;
    const char* saved;
};

std::ostream& operator<<(std::ostream& out, const NameCase& c) { return out << c.suggested; }

class SafeFileNameTest : public testing::TestWithParam<NameCase> {};

TEST_P(SafeFileNameTest, KeepsOnlyAHarmlessLastComponent) {
    EXPECT_EQ(safeFileName(QString::fromUtf8(GetParam().suggested), kFallback).toStdString(),
              GetParam().saved);
}

INSTANTIATE_TEST_SUITE_P(
    Names, SafeFileNameTest,
    testing::Values(NameCase{"晨光小调.mp3", "晨光小调.mp3"},
                    NameCase{"../..\\evil name.mp3", "evil name.mp3"},
                    NameCase{"/etc/passwd", "passwd"}, NameCase{"C:\\Windows\\x.dll", "x.dll"},
                    NameCase{".bashrc", "bashrc"}, NameCase{"...hidden.mp3", "hidden.mp3"},
                    NameCase{" . .x", "x"}, NameCase{"song.mp3. . ", "song.mp3"},
                    NameCase{"a\tb\nc\x7f"
                             "d\x01.mp3",
                             "abcd.mp3"},
                    NameCase{"a\u202Egpj.exe", "agpj.exe"},
                    NameCase{"what?<is>:this|*\".mp3", "whatisthis.mp3"}, NameCase{"", "下载文件"},
                    NameCase{"..", "下载文件"}, NameCase{"dir/", "下载文件"},
                    NameCase{"\n\t", "下载文件"}));

TEST(SafeFileName, ALongNameKeepsItsExtension) {
    const QString saved =
        safeFileName(QString(400, QLatin1Char('a')) + QStringLiteral(".mp3"), kFallback);
    EXPECT_EQ(saved.size(), 150);
    EXPECT_TRUE(saved.endsWith(QStringLiteral("a.mp3")));
}

struct ClaimCase {
    const char* name;
    std::vector<const char*> existing;
    const char* chosen;
};

std::ostream& operator<<(std::ostream& out, const ClaimCase& c) { return out << c.name; }

class UnclaimedFileNameTest : public testing::TestWithParam<ClaimCase> {};

TEST_P(UnclaimedFileNameTest, NeverTakesAFileThatIsThere) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QDir dir(folder.path());
    for (const char* name : GetParam().existing) {
        QFile file(dir.filePath(QString::fromUtf8(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    const QString chosen = unclaimedFileName(QString::fromUtf8(GetParam().name),
                                             [&dir](const QString& c) { return dir.exists(c); });
    EXPECT_EQ(chosen.toStdString(), GetParam().chosen);
}

INSTANTIATE_TEST_SUITE_P(
    Collisions, UnclaimedFileNameTest,
    testing::Values(ClaimCase{"a.mp3", {}, "a.mp3"}, ClaimCase{"a.mp3", {"b.mp3"}, "a.mp3"},
                    ClaimCase{"a.mp3", {"a.mp3"}, "a (1).mp3"},
                    ClaimCase{"a.mp3", {"a.mp3", "a (1).mp3"}, "a (2).mp3"},
                    ClaimCase{"a.mp3", {"a.mp3", "a (2).mp3"}, "a (1).mp3"},
                    ClaimCase{"a.tar.gz", {"a.tar.gz"}, "a.tar (1).gz"},
                    ClaimCase{"README", {"README"}, "README (1)"},
                    ClaimCase{"下载文件", {"下载文件", "下载文件 (1)"}, "下载文件 (2)"}));

}  // namespace
}  // namespace lanpo::qt::browser
