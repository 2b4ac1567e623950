// The address of a page on a host setting: plain HTTP unless the setting names its scheme.

#include "platform/ServiceAddress.h"

#include <gtest/gtest.h>

namespace lanpo {
namespace {

// host is the setting as written, path is appended to it, and address is the expected result.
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

// What the tests may point a test build at: this machine, or a name that can never be real.
struct TestHostCase {
    const char* name;
    const char* host;
    // True when isTestOnlyHost must accept the host.
    bool testOnly;
};

class TestOnlyHostTest : public ::testing::TestWithParam<TestHostCase> {};

TEST_P(TestOnlyHostTest, TakesOnlyThisMachineOrTheTestDomain) {
    EXPECT_EQ(isTestOnlyHost(GetParam().host), GetParam().testOnly);
}

// Accepted: loopback addresses with any port, scheme or trailing slash, localhost in any case,
// [::1], and names ending in the .test label. Refused: .test as a middle label, a loopback address
// as the start of a longer name, .test only in the path, and any other address such as 10.0.0.1.
INSTANTIATE_TEST_SUITE_P(
    Table, TestOnlyHostTest,
    ::testing::Values(TestHostCase{"loopback", "127.0.0.1:18080", true},
                      TestHostCase{"loopbackOverTls", "https://127.0.0.2:18443/", true},
                      TestHostCase{"localhost", "http://LocalHost:1", true},
                      TestHostCase{"ipv6Loopback", "https://[::1]:18443", true},
                      TestHostCase{"testDomain", "https://lanpo.test:18443", true},
                      TestHostCase{"realHost", "https://www.example-music.cn", false},
                      TestHostCase{"testAsALabel", "lanpo.test.example.cn", false},
                      TestHostCase{"loopbackLookalike", "127.0.0.1.example.cn", false},
                      TestHostCase{"testInThePath", "example.cn/x.test", false},
                      TestHostCase{"otherAddress", "10.0.0.1:80", false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace lanpo
