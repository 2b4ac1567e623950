// Whether a verified file is the running program's update: what is read from inside a
// package (the stand-in service's packages, packages dpkg-deb builds with each of its
// compressions, files that are no packages), and the verdict for each kind of package.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "CountedCancel.h"
#include "DebianPackage.h"
#include "platform/download/PackageIdentity.h"
#include "platform/download/UpdateAcceptance.h"

namespace lanpo::download {
namespace {

namespace fs = std::filesystem;

// Every VerdictCase is judged as an update for a running program with this name, version and
// architecture.
const PackageIdentity kRunning{"lanpo-musicbox", "2.0.0.1", "amd64"};

// Creates a new private folder under the system temporary directory and deletes it, with
// everything in it, when the object is destroyed.
class TemporaryFolder {
public:
    TemporaryFolder() {
        std::string pattern = (fs::temp_directory_path() / "lanpo-package-XXXXXX").string();
        // mkdtemp writes the generated name over the six X's in pattern's own buffer and returns a
        // pointer to that buffer, so pattern has to be a writable string, and the path is copied
        // into m_path before pattern goes out of scope.
        m_path = mkdtemp(pattern.data());
    }
    ~TemporaryFolder() { fs::remove_all(m_path); }
    const fs::path& path() const { return m_path; }

private:
    fs::path m_path;
};

// Reads the file's package identity with a cancel check that never asks to stop. A file that
// cannot be opened gives nullopt, the same as an unreadable package. The descriptor is closed
// whatever the read returns.
std::optional<PackageIdentity> identityOfFile(const fs::path& path) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    auto identity = readPackageIdentity(fd, [] { return false; });
    close(fd);
    return identity;
}

// The ofstream temporary is destroyed at the end of its statement, which flushes and closes the
// file before it is opened for reading. Binary mode writes the bytes unchanged. The folder is
// removed only after the identity has been read.
std::optional<PackageIdentity> identityOfBytes(const std::string& bytes) {
    TemporaryFolder folder;
    const fs::path file = folder.path() / "update";
    std::ofstream(file, std::ios::binary) << bytes;
    return identityOfFile(file);
}

// --- what is read ------------------------------------------------------------------------

struct ReadCase {
    // The name generator at the end of each instantiation turns this into the test's suffix, so
    // names must be unique and valid as gtest names.
    const char* name;
    std::string bytes;
    // nullopt means the bytes must not be taken as a package at all, and must not cause a failure.
    std::optional<PackageIdentity> identity;
};

class ReadIdentityTest : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ReadIdentityTest, ReadsTheControlFileOrNothing) {
    EXPECT_EQ(identityOfBytes(GetParam().bytes), GetParam().identity);
}

// Built once during static initialisation and shared by the table below and by the cancel test.
// Its expected identity is the one in the standInPackage row.
const std::string kPackage = standin::makeDebianPackage({.architecture = "amd64"}, 4096);

// truncatedInControl keeps only the first 200 bytes of kPackage. arWithoutDebianBinary is only the
// ar magic line, so an archive header alone is not taken as a package.
INSTANTIATE_TEST_SUITE_P(
    Table, ReadIdentityTest,
    ::testing::Values(
        ReadCase{"standInPackage", kPackage, PackageIdentity{"lanpo-musicbox", "2.0.0.2", "amd64"}},
        ReadCase{"otherFields",
                 standin::makeDebianPackage(
                     {.package = "vorlu-player", .version = "1:0.1", .architecture = "arm64"}, 0),
                 PackageIdentity{"vorlu-player", "1:0.1", "arm64"}},
        ReadCase{"garbledControlMember",
                 standin::makeDebianPackage({.architecture = "amd64", .readable = false}, 0),
                 std::nullopt},
        ReadCase{"truncatedInControl", kPackage.substr(0, 200), std::nullopt},
        ReadCase{"shellScript", "#!/bin/sh\necho setup\n", std::nullopt},
        ReadCase{"empty", "", std::nullopt},
        ReadCase{"arWithoutDebianBinary", "!<arch>\n", std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

struct ControlCase {
    const char* name;
    const char* text;
    std::optional<PackageIdentity> identity;
};

class ControlFileTest : public ::testing::TestWithParam<ControlCase> {};

// The table fixes these parsing rules. Field names match without regard to case. Blanks, tabs and
// a trailing CR around a value are dropped. Lines that begin with whitespace continue the previous
// field, so " Version: 9" never counts. Only the first paragraph, up to a blank line, is read. A
// missing field, or a line without a colon, gives nullopt.
TEST_P(ControlFileTest, TakesTheFieldsOfTheFirstParagraph) {
    EXPECT_EQ(parseControlFile(GetParam().text), GetParam().identity);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ControlFileTest,
    ::testing::Values(
        ControlCase{"plain", "Package: a\nVersion: 1.0\nArchitecture: all\n",
                    PackageIdentity{"a", "1.0", "all"}},
        ControlCase{"caseAndBlanks", "package:a \r\nVERSION:  1.0\nArchitecture:\tall",
                    PackageIdentity{"a", "1.0", "all"}},
        ControlCase{"continuationIgnored",
                    "Package: a\nDescription: x\n Version: 9\nVersion: 1.0\nArchitecture: all\n",
                    PackageIdentity{"a", "1.0", "all"}},
        ControlCase{"secondParagraphIgnored", "Package: a\nVersion: 1.0\n\nArchitecture: all\n",
                    std::nullopt},
        ControlCase{"noVersion", "Package: a\nArchitecture: all\n", std::nullopt},
        ControlCase{"lineWithoutColon", "Package a\nVersion: 1\nArchitecture: all\n",
                    std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// dpkg-deb's own packages, with each compression it makes of the control member.
class DpkgDebPackageTest : public ::testing::TestWithParam<const char*> {};

TEST_P(DpkgDebPackageTest, IsReadWhateverItsCompression) {
    // std::system runs the command through the shell, and a nonzero status from command -v means
    // dpkg-deb is not on the PATH, so the test is skipped instead of failing.
    if (std::system("command -v dpkg-deb >/dev/null 2>&1") != 0) GTEST_SKIP() << "no dpkg-deb";
    TemporaryFolder folder;
    fs::create_directories(folder.path() / "root/DEBIAN");
    // The Description has a continuation line, so a real package also exercises the rule that such
    // lines are not fields.
    std::ofstream(folder.path() / "root/DEBIAN/control")
        << "Package: lanpo-musicbox\nVersion: 2.1-1\nArchitecture: all\n"
           "Maintainer: Test <test@example.com>\nDescription: test\n test package\n";
    const fs::path deb = folder.path() / "test.deb";
    // -Z picks the compressor for the members; with "none" the control member is stored
    // uncompressed. --root-owner-group records the files as owned by root.
    const std::string command = "dpkg-deb --root-owner-group -Z" + std::string(GetParam()) +
                                " --build " + (folder.path() / "root").string() + " " +
                                deb.string() + " >/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    EXPECT_EQ(identityOfFile(deb), (PackageIdentity{"lanpo-musicbox", "2.1-1", "all"}));
}

INSTANTIATE_TEST_SUITE_P(Compressions, DpkgDebPackageTest,
                         ::testing::Values("xz", "gzip", "zstd", "none"));

// --- a cancel while the package is read ----------------------------------------------------

// However far the reading has come (in the package's ar, in its control member), it ends at
// the first ask after a cancel and reads nothing more.
TEST(PackageIdentityCancel, EndsAtTheFirstAskAfterTheCancel) {
    TemporaryFolder folder;
    const fs::path file = folder.path() / "update";
    std::ofstream(file, std::ios::binary) << kPackage;
    const int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    testing::CountedCancel whole;
    // An uncancelled read first counts how many times the reader asks whether to stop.
    ASSERT_TRUE(readPackageIdentity(fd, whole.check()));
    ASSERT_GE(whole.asks, 2) << "the package is read in one piece: nothing to cancel between";
    // Each round cancels at one ask, numbered 1 through whole.asks. Example: if a full read asks 5
    // times, rounds 1 to 4 must stop at exactly that ask and give nullopt. Round 5 may still
    // return the identity.
    for (int cancelAt = 1; cancelAt <= whole.asks; ++cancelAt) {
        // Every round reuses fd, so these expectations hold only if a read's outcome does not
        // depend on what earlier rounds left behind.
        testing::CountedCancel cancel{.cancelAt = cancelAt};
        const auto identity = readPackageIdentity(fd, cancel.check());
        // More asks than cancelAt would mean the reader went on after being told to stop.
        EXPECT_EQ(cancel.asks, cancelAt) << "pieces were read after the cancel";
        // At the last ask everything has been read: the transfer looks at its cancel itself.
        if (cancelAt < whole.asks) {
            EXPECT_EQ(identity, std::nullopt) << "at ask " << cancelAt;
        }
    }
    close(fd);
}

// --- the verdict ---------------------------------------------------------------------------

struct VerdictCase {
    const char* name;
    std::optional<PackageIdentity> found;
    std::optional<DownloadFailure> refusal;
};

class VerdictTest : public ::testing::TestWithParam<VerdictCase> {};

TEST_P(VerdictTest, OpensOnlyANewerUpdateForThisMachine) {
    // refusalOf returns nullopt to accept the package, or the reason it is refused.
    EXPECT_EQ(refusalOf(GetParam().found, kRunning), GetParam().refusal);
}

INSTANTIATE_TEST_SUITE_P(
    Table, VerdictTest,
    ::testing::Values(
        VerdictCase{"newer", PackageIdentity{"lanpo-musicbox", "2.0.0.2", "amd64"}, std::nullopt},
        VerdictCase{"newerForAll", PackageIdentity{"lanpo-musicbox", "2.0.0.2", "all"},
                    std::nullopt},
        VerdictCase{"newerByRevision", PackageIdentity{"lanpo-musicbox", "2.0.0.1-1", "amd64"},
                    std::nullopt},
        VerdictCase{"sameVersion", PackageIdentity{"lanpo-musicbox", "2.0.0.1", "amd64"},
                    DownloadFailure::NotNewer},
        VerdictCase{"older", PackageIdentity{"lanpo-musicbox", "1.9.8.7", "amd64"},
                    DownloadFailure::NotNewer},
        VerdictCase{"releaseCandidateOfThisVersion",
                    PackageIdentity{"lanpo-musicbox", "2.0.0.1~rc1", "amd64"},
                    DownloadFailure::NotNewer},
        VerdictCase{"otherArchitecture", PackageIdentity{"lanpo-musicbox", "2.0.0.2", "arm64"},
                    DownloadFailure::OtherMachine},
        VerdictCase{"otherProgram", PackageIdentity{"vorlu-player", "9.0", "amd64"},
                    DownloadFailure::OtherProgram},
        VerdictCase{"versionUnreadable", PackageIdentity{"lanpo-musicbox", "next", "amd64"},
                    DownloadFailure::PackageUnreadable},
        VerdictCase{"controlUnreadable", std::nullopt, DownloadFailure::PackageUnreadable}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace lanpo::download
