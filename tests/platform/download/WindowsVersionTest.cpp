// Windows' four-number versions as text: what is taken as one, and how the text of the four
// numbers reads back.

#include "platform/download/WindowsVersion.h"

#include <gtest/gtest.h>

#include <string>

namespace lanpo::download {
namespace {

struct ParseCase {
    const char* name;
    const char* text;
    // nullopt means the whole text is rejected.
    std::optional<WindowsVersion> version;
};

class WindowsVersionParseTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(WindowsVersionParseTest, TakesOneToFourNumbersOf16Bits) {
    EXPECT_EQ(parseWindowsVersion(GetParam().text), GetParam().version);
    if (const auto version = GetParam().version) {
        EXPECT_EQ(parseWindowsVersion(windowsVersionText(*version)), version) << "round trip";
    }
}

// Each part must be plain decimal digits in 0..65535, with one to four parts. Empty parts, signs,
// letters, a fifth part, or Debian epoch and revision marks reject the whole text.
INSTANTIATE_TEST_SUITE_P(
    Table, WindowsVersionParseTest,
    ::testing::Values(
        ParseCase{"four", "2.0.0.1", WindowsVersion{2, 0, 0, 1}},
        ParseCase{"missingPartsAreZero", "2.1", WindowsVersion{2, 1, 0, 0}},
        ParseCase{"one", "7", WindowsVersion{7, 0, 0, 0}},
        ParseCase{"largest", "65535.65535.65535.65535", WindowsVersion{65535, 65535, 65535, 65535}},
        ParseCase{"beyond16Bits", "2.65536", std::nullopt},
        ParseCase{"five", "1.2.3.4.5", std::nullopt}, ParseCase{"emptyPart", "2..1", std::nullopt},
        ParseCase{"trailingDot", "2.0.", std::nullopt}, ParseCase{"empty", "", std::nullopt},
        ParseCase{"sign", "-1.0", std::nullopt}, ParseCase{"letters", "2.0 beta", std::nullopt},
        ParseCase{"debianStyle", "1:2.0-1", std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// Number by number, as numbers: 10 follows 9, and no later number outweighs an earlier one.
TEST(WindowsVersionOrderTest, ComparesNumberByNumber) {
    // Parts compare as numbers, not text: 9 is less than 10 even though "9" sorts after "10".
    EXPECT_LT(*parseWindowsVersion("2.0.0.9"), *parseWindowsVersion("2.0.0.10"));
    // The first part outweighs all the later ones, even when each later part is at its largest.
    EXPECT_LT(*parseWindowsVersion("1.65535.65535.65535"), *parseWindowsVersion("2"));
    EXPECT_EQ(*parseWindowsVersion("2.0"), *parseWindowsVersion("2.0.0.0"));
    EXPECT_EQ(windowsVersionText({10, 0, 65535, 1}), "10.0.65535.1");
}

}  // namespace
}  // namespace lanpo::download
