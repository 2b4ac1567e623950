// Whether a verified Windows setup program is the running program's update: real PE files
// linked by the MinGW tools from a version resource (setup-programs/), their machine patched
// where no linker for it is at hand, and broken in the ways a truncated or crafted download
// is. Each is read from a file, as the download component reads it, and judged against the
// running program of each Windows machine.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "DebianPackage.h"
#include "platform/download/PackageIdentity.h"
#include "platform/download/PeVersionResource.h"
#include "platform/download/RunningPackage.h"
#include "platform/download/SetupProgramIdentity.h"
#include "platform/download/UpdateAcceptance.h"

namespace lanpo::download {
namespace {

namespace fs = std::filesystem;

std::string setupProgram(const std::string& name) {
    std::ifstream in(fs::path(LANPO_SETUP_PROGRAMS_DIR) / (name + ".exe"), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// --- the places in a PE file that the broken cases break ----------------------------------

std::uint32_t numberAt(const std::string& bytes, std::size_t at, int size) {
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i) value = value << 8 | std::uint8_t(bytes.at(at + i));
    return value;
}

void put(std::string& bytes, std::size_t at, std::uint32_t value, int size) {
    for (int i = 0; i < size; ++i) bytes.at(at + i) = char(value >> 8 * i & 0xff);
}

std::size_t coffAt(const std::string& bytes) { return numberAt(bytes, 0x3c, 4) + 4; }
std::size_t optionalHeaderAt(const std::string& bytes) { return coffAt(bytes) + 20; }

// The data directory entry of the resources: its RVA, then its size.
std::size_t resourceDirectoryEntryAt(const std::string& bytes) {
    const bool pe32Plus = numberAt(bytes, optionalHeaderAt(bytes), 2) == 0x20b;
    return optionalHeaderAt(bytes) + (pe32Plus ? 112 : 96) + 2 * 8;
}

std::size_t sectionTableAt(const std::string& bytes) {
    return optionalHeaderAt(bytes) + numberAt(bytes, coffAt(bytes) + 16, 2);
}

std::size_t rsrcSectionAt(const std::string& bytes) {
    for (std::size_t at = sectionTableAt(bytes);; at += 40) {
        if (bytes.compare(at, 6, ".rsrc\0", 6) == 0) return at;
    }
}

// The resource tree's root in the file.
std::size_t resourceRootAt(const std::string& bytes) {
    return numberAt(bytes, rsrcSectionAt(bytes) + 20, 4);
}

// The data entry of the version resource: the first entry at each level of the tree.
std::size_t versionDataEntryAt(const std::string& bytes) {
    const std::size_t root = resourceRootAt(bytes);
    std::uint32_t entry = 0;
    for (int level = 0; level < 3; ++level) {
        entry = numberAt(bytes, root + (entry & 0x7fffffff) + 16 + 4, 4);
    }
    return root + entry;
}

// The node of the version block whose key is `key`.
std::size_t versionNodeAt(const std::string& bytes, std::u16string_view key) {
    std::string utf16;
    for (const char16_t c : key) utf16 += {char(c & 0xff), char(c >> 8)};
    return bytes.find(utf16) - 6;
}

std::size_t versionBlockEnd(const std::string& bytes) {
    const std::size_t block = versionNodeAt(bytes, u"VS_VERSION_INFO");
    return block + numberAt(bytes, block, 2);
}

// --- reading and judging ------------------------------------------------------------------

class TemporaryFile {
public:
    TemporaryFile() {
        std::string pattern = (fs::temp_directory_path() / "lanpo-setup-XXXXXX").string();
        m_fd = mkstemp(pattern.data());
        m_path = pattern;
    }
    ~TemporaryFile() {
        close(m_fd);
        fs::remove(m_path);
    }
    int fd() const { return m_fd; }
    void write(const std::string& bytes) const {
        ASSERT_EQ(::write(m_fd, bytes.data(), bytes.size()), ssize_t(bytes.size()));
    }

private:
    int m_fd = -1;
    fs::path m_path;
};

std::optional<PackageIdentity> identityOfFile(const std::string& bytes) {
    const TemporaryFile file;
    file.write(bytes);
    return readIdentity(PackageFormat::WindowsSetup, file.fd(), [] { return false; });
}

// Read from a buffer of exactly the file's size, so that a read past the end is an error
// of the sanitizer builds, not a read of whatever lies behind.
std::optional<PackageIdentity> identityOfBytes(const std::string& bytes) {
    const std::vector<std::uint8_t> exact(bytes.begin(), bytes.end());
    return setupProgramIdentityOf(exact);
}

PackageIdentity runningOn(const char* machine) {
    PackageIdentity running = packageOfThisBuild(PackageFormat::WindowsSetup);
    running.architecture = machine;
    return running;
}

using Change = std::function<void(std::string&)>;

struct VerdictCase {
    const char* name;
    const char* setupProgram;
    Change change;
    const char* runningMachine;
    std::optional<DownloadFailure> refusal;
};

class SetupProgramVerdictTest : public ::testing::TestWithParam<VerdictCase> {};

TEST_P(SetupProgramVerdictTest, OpensOnlyANewerUpdateForThisMachine) {
    const VerdictCase& row = GetParam();
    std::string bytes = setupProgram(row.setupProgram);
    ASSERT_FALSE(bytes.empty()) << "no setup program " << row.setupProgram;
    if (row.change) row.change(bytes);
    EXPECT_EQ(refusalOf(identityOfFile(bytes), runningOn(row.runningMachine)), row.refusal);
}

Change machine(std::uint16_t value) {
    return [value](std::string& bytes) { put(bytes, coffAt(bytes), value, 2); };
}

Change replacedBy(std::string other) {
    return [other](std::string& bytes) { bytes = other; };
}

Change cutAt(std::function<std::size_t(const std::string&)> where) {
    return [where](std::string& bytes) { bytes.resize(where(bytes)); };
}

Change numberSet(std::function<std::size_t(const std::string&)> where, std::uint32_t value,
                 int size = 4) {
    return [where, value, size](std::string& bytes) { put(bytes, where(bytes), value, size); };
}

constexpr auto kUnreadable = DownloadFailure::PackageUnreadable;

INSTANTIATE_TEST_SUITE_P(
    Table, SetupProgramVerdictTest,
    ::testing::Values(
        VerdictCase{"newer", "newer-x64", {}, "x64", std::nullopt},
        VerdictCase{"newerByTheFirstNumber", "newer-major-ten-x64", {}, "x64", std::nullopt},
        VerdictCase{"sameVersion", "same-x64", {}, "x64", DownloadFailure::NotNewer},
        VerdictCase{"older", "older-x64", {}, "x64", DownloadFailure::NotNewer},
        VerdictCase{"otherProduct", "other-product-x64", {}, "x64", DownloadFailure::OtherProgram},
        // The resources of the program's own executable name its product and its version.
        VerdictCase{
            "theProgramsOwnResources", "own-resources-x64", {}, "x64", DownloadFailure::NotNewer},
        // Every Windows machine starts an x86 setup program; none starts another 64-bit one's.
        VerdictCase{"x86OnX86", "newer-x86", {}, "x86", std::nullopt},
        VerdictCase{"x86OnX64", "newer-x86", {}, "x64", std::nullopt},
        VerdictCase{"x86OnArm64", "newer-x86", {}, "arm64", std::nullopt},
        VerdictCase{"x64OnX86", "newer-x64", {}, "x86", DownloadFailure::OtherMachine},
        VerdictCase{"x64OnArm64", "newer-x64", {}, "arm64", DownloadFailure::OtherMachine},
        VerdictCase{"arm64OnArm64", "newer-x64", machine(kMachineArm64), "arm64", std::nullopt},
        VerdictCase{"arm64OnX64", "newer-x64", machine(kMachineArm64), "x64",
                    DownloadFailure::OtherMachine},
        VerdictCase{"armThumb2", "newer-x86", machine(0x01c4), "x86",
                    DownloadFailure::OtherMachine},
        VerdictCase{"noVersionResource", "no-version-resource-x64", {}, "x64", kUnreadable},
        VerdictCase{"debianPackage", "newer-x64",
                    replacedBy(standin::makeDebianPackage({.architecture = "amd64"}, 1024)), "x64",
                    kUnreadable},
        VerdictCase{"shellScript", "newer-x64", replacedBy("#!/bin/sh\necho setup\n"), "x64",
                    kUnreadable},
        VerdictCase{"empty", "newer-x64", replacedBy(""), "x64", kUnreadable},
        VerdictCase{"dosProgramOnly", "newer-x64", replacedBy("MZ" + std::string(0x80, '\0')),
                    "x64", kUnreadable},
        VerdictCase{"truncatedInTheHeaders", "newer-x64", cutAt(sectionTableAt), "x64",
                    kUnreadable},
        VerdictCase{"truncatedInTheResourceTree", "newer-x64",
                    cutAt([](const std::string& b) { return resourceRootAt(b) + 20; }), "x64",
                    kUnreadable},
        VerdictCase{"truncatedInTheVersionBlock", "newer-x86",
                    cutAt([](const std::string& b) { return versionBlockEnd(b) - 8; }), "x86",
                    kUnreadable},
        VerdictCase{"peHeaderPastTheEnd", "newer-x64",
                    numberSet([](const std::string&) { return 0x3c; }, 0xfffffff0), "x64",
                    kUnreadable},
        VerdictCase{"moreSectionsThanTheLoaderTakes", "newer-x64",
                    numberSet([](const std::string& b) { return coffAt(b) + 2; }, 0xffff, 2), "x64",
                    kUnreadable},
        VerdictCase{"optionalHeaderPastTheEnd", "newer-x64",
                    numberSet([](const std::string& b) { return coffAt(b) + 16; }, 0xffff, 2),
                    "x64", kUnreadable},
        VerdictCase{"unknownOptionalHeader", "newer-x86", numberSet(optionalHeaderAt, 0x107, 2),
                    "x86", kUnreadable},
        VerdictCase{"resourcesOutsideEverySection", "newer-x64",
                    numberSet(resourceDirectoryEntryAt, 0x7fff0000), "x64", kUnreadable},
        VerdictCase{"resourcesPastTheEnd", "newer-x64",
                    numberSet([](const std::string& b) { return resourceDirectoryEntryAt(b) + 4; },
                              0x00100000),
                    "x64", kUnreadable},
        // Bytes of the file beyond a section's raw data are no part of the section.
        VerdictCase{"resourcesLongerThanTheirSection", "newer-x64",
                    numberSet([](const std::string& b) { return rsrcSectionAt(b) + 16; }, 0x20),
                    "x64", kUnreadable},
        VerdictCase{
            "sectionPastTheEnd", "newer-x86",
            numberSet([](const std::string& b) { return rsrcSectionAt(b) + 20; }, 0xfffff000),
            "x86", kUnreadable},
        VerdictCase{
            "versionDataPastItsSection", "newer-x64",
            numberSet([](const std::string& b) { return versionDataEntryAt(b) + 4; }, 0xfff0),
            "x64", kUnreadable},
        // The type's entry points back at the root: the tree is never walked round.
        VerdictCase{
            "resourceLoop", "newer-x64",
            numberSet([](const std::string& b) { return resourceRootAt(b) + 20; }, 0x80000000),
            "x64", kUnreadable},
        VerdictCase{
            "fixedInfoWithoutItsSignature", "newer-x64",
            numberSet(
                [](const std::string& b) { return versionNodeAt(b, u"VS_VERSION_INFO") + 40; }, 0),
            "x64", kUnreadable},
        // A node of no length would be read for ever; one longer than its parent beyond it.
        VerdictCase{
            "versionNodeOfNoLength", "newer-x64",
            numberSet([](const std::string& b) { return versionNodeAt(b, u"080404B0"); }, 0, 2),
            "x64", kUnreadable},
        VerdictCase{"versionNodePastItsParent", "newer-x64",
                    numberSet([](const std::string& b) { return versionNodeAt(b, u"ProductName"); },
                              0xfff0, 2),
                    "x64", kUnreadable}),
    [](const auto& info) { return std::string(info.param.name); });

// What is read of the real files, beside the verdict: the product, the fixed version (not
// the ProductVersion text, "99.0 测试版") and Windows' name of the machine.
TEST(SetupProgramIdentityTest, ReadsTheProductItsVersionAndTheMachine) {
    EXPECT_EQ(identityOfFile(setupProgram("newer-x64")),
              (PackageIdentity{"澜珀音乐盒2012", "2.0.0.2", "x64", PackageFormat::WindowsSetup}));
    EXPECT_EQ(identityOfFile(setupProgram("other-product-x64")),
              (PackageIdentity{"Vorlu Player", "9.0.0.0", "x64", PackageFormat::WindowsSetup}));
    EXPECT_EQ(identityOfFile(setupProgram("newer-x86")),
              (PackageIdentity{"澜珀音乐盒2012", "2.0.0.2", "x86", PackageFormat::WindowsSetup}));
    EXPECT_EQ(windowsMachineName(0x01c4), "machine 0x01c4");
}

// A setup program carries what it installs after its image, often hundreds of megabytes;
// its identity is read from the headers and resources alone. The file here is sparse.
TEST(SetupProgramIdentityTest, IsReadFromASetupProgramOfTheLargestSize) {
    const TemporaryFile file;
    file.write(setupProgram("newer-x64"));
    ASSERT_EQ(ftruncate(file.fd(), off_t{512} * 1024 * 1024), 0);
    const auto identity =
        readIdentity(PackageFormat::WindowsSetup, file.fd(), [] { return false; });
    ASSERT_TRUE(identity);
    EXPECT_EQ(identity->version, "2.0.0.2");
}

// --- broken bytes -------------------------------------------------------------------------

class BrokenSetupProgramTest : public ::testing::TestWithParam<const char*> {};

// Cut anywhere before the end of its version block, a setup program cannot be read; cut
// anywhere, it never reads as something else.
TEST_P(BrokenSetupProgramTest, CutAnywhereIsUnreadableOrItself) {
    const std::string whole = setupProgram(GetParam());
    const auto identity = identityOfBytes(whole);
    ASSERT_TRUE(identity);
    for (std::size_t size = 0; size < whole.size(); ++size) {
        const auto cut = identityOfBytes(whole.substr(0, size));
        if (size < versionBlockEnd(whole)) {
            ASSERT_EQ(cut, std::nullopt) << "cut at " << size;
        } else if (cut) {
            ASSERT_EQ(cut, identity) << "cut at " << size;
        }
    }
}

// Every byte of the headers and of the resource section replaced by values that make
// numbers small, huge or negative: each is read to an end, within the file.
TEST_P(BrokenSetupProgramTest, AnyByteOfTheHeadersOrResourcesChangedIsReadToAnEnd) {
    const std::string whole = setupProgram(GetParam());
    const std::size_t headersEnd = rsrcSectionAt(whole) + 40;
    const std::size_t resourcesBegin = resourceRootAt(whole);
    const std::size_t resourcesEnd = versionBlockEnd(whole);
    for (std::size_t at = 0; at < resourcesEnd; ++at) {
        if (at == headersEnd) at = resourcesBegin;
        for (const std::uint8_t value : {0x00, 0x01, 0x7f, 0x80, 0xff, 0xfe}) {
            std::string broken = whole;
            broken[at] = char(value);
            const auto identity = identityOfBytes(broken);
            if (identity) {
                EXPECT_FALSE(identity->name.empty()) << "byte " << at;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Machines, BrokenSetupProgramTest,
                         ::testing::Values("newer-x64", "newer-x86"), [](const auto& info) {
                             std::string name = info.param;
                             std::erase(name, '-');
                             return name;
                         });

}  // namespace
}  // namespace lanpo::download
