// The address of a page on a host setting: plain HTTP unless the setting names its scheme.

#include "platform/ServiceAddress.h"

#include <gtest/gtest.h>

namespace lanpo {
namespace {

struct AddressCase {
    const char* name;
    const char* host;
    const char* path;
    const char* address;
};

class ServiceAddressTest : public ::testing::TestWithParam<AddressCase> {};

TEST_P(ServiceAddressTest, KeepsTheSchemeTheSettingNames) {
    EXPECT_EQ(serviceAddress(GetParam().host, GetParam().path), GetParam().address);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ServiceAddressTest,
    ::testing::Values(
        AddressCase{"hostOnly", "www.example-music.cn", "/app", "http://www.example-music.cn/app"},
        AddressCase{"withPort", "127.0.0.1:18080", "/app/vorlu/index.asp",
                    "http://127.0.0.1:18080/app/vorlu/index.asp"},
        AddressCase{"siteRoot", "www.example-music.cn", "", "http://www.example-music.cn"},
        AddressCase{"https", "https://www.example-music.cn", "/app",
                    "https://www.example-music.cn/app"},
        AddressCase{"httpsWithPort", "https://127.0.0.1:18443", "/download/x.deb",
                    "https://127.0.0.1:18443/download/x.deb"},
        AddressCase{"httpNamed", "http://bbs.example-music.cn", "/forum.php",
                    "http://bbs.example-music.cn/forum.php"},
        AddressCase{"schemeInCapitals", "HTTPS://dl.example-music.cn", "/d",
                    "HTTPS://dl.example-music.cn/d"},
        AddressCase{"trailingSlash", "https://www.example-music.cn/", "/app",
                    "https://www.example-music.cn/app"},
        AddressCase{"hostStartingLikeAScheme", "httpsmirror.example.cn", "/a",
                    "http://httpsmirror.example.cn/a"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace lanpo
