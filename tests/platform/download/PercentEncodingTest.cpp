#include "platform/download/PercentEncoding.h"

#include <gtest/gtest.h>

namespace lanpo::download {
namespace {

struct EncodingCase {
    const char* name;
    const char* url;
    const char* encoded;
};

class PercentEncodingTest : public ::testing::TestWithParam<EncodingCase> {};

TEST_P(PercentEncodingTest, EncodesWhatARequestLineCannotCarry) {
    EXPECT_EQ(percentEncodeUrl(GetParam().url), GetParam().encoded);
}

INSTANTIATE_TEST_SUITE_P(
    Table, PercentEncodingTest,
    ::testing::Values(
        EncodingCase{
            "installerName", "http://h:1/download/澜珀音乐盒_升级包.exe",
            "http://h:1/download/"
            "%E6%BE%9C%E7%8F%80%E9%9F%B3%E4%B9%90%E7%9B%92_%E5%8D%87%E7%BA%A7%E5%8C%85.exe"},
        EncodingCase{"alreadyEncoded", "http://h/a%20b?x=1&y=%E6", "http://h/a%20b?x=1&y=%E6"},
        EncodingCase{"blankAndControl", "http://h/a b\tc\x7f", "http://h/a%20b%09c%7F"},
        EncodingCase{"empty", "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace lanpo::download
