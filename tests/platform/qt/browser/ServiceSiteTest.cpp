// The service's site is its web host and the other hosts of the same registrable domain,
// over http(s), whatever the port; nothing else is, however close its name.

#include <gtest/gtest.h>

#include <QUrl>
#include <ostream>

#include "platform/qt/browser/ServiceSite.h"

namespace lanpo::qt::browser {
namespace {

struct Case {
    const char* webHost;
    const char* address;
    bool onSite;
};

std::ostream& operator<<(std::ostream& out, const Case& c) {
    return out << c.address << " for " << c.webHost;
}

class ServiceSiteTest : public testing::TestWithParam<Case> {};

TEST_P(ServiceSiteTest, IsTheWebHostsRegistrableDomain) {
    EXPECT_EQ(isServiceSite(QUrl(QString::fromUtf8(GetParam().address)),
                            QString::fromUtf8(GetParam().webHost)),
              GetParam().onSite);
}

INSTANTIATE_TEST_SUITE_P(
    Names, ServiceSiteTest,
    testing::Values(Case{"www.example-music.cn", "http://www.example-music.cn/app/vorlu/index.asp",
                         true},
                    Case{"www.example-music.cn", "https://bbs.example-music.cn/forum.php", true},
                    Case{"www.example-music.cn", "http://example-music.cn", true},
                    Case{"www.example-music.cn", "http://a.b.example-music.cn:8080/", true},
                    Case{"www.example-music.cn", "HTTP://WWW.Example-Music.CN/", true},
                    Case{"www.example-music.cn", "http://www.example-music.cn./", true},
                    Case{"www.example-music.cn", "http://user:pass@www.example-music.cn/", true},
                    Case{"www.example-music.cn:8080", "http://dl.example-music.cn/", true},
                    Case{"www.example-music.cn", "http://example-music.cn.evil.cn/", false},
                    Case{"www.example-music.cn", "http://notexample-music.cn/", false},
                    Case{"www.example-music.cn", "http://cn/", false},
                    Case{"www.example-music.cn", "http://127.0.0.1/", false},
                    // Below a public suffix of two labels, or one a company runs for its users.
                    Case{"music.example.com.cn", "http://www.example.com.cn/", true},
                    Case{"music.example.com.cn", "http://other.com.cn/", false},
                    Case{"lanpo.github.io", "http://cdn.lanpo.github.io/", true},
                    Case{"lanpo.github.io", "http://evil.github.io/", false},
                    // Names in other scripts compare as their ASCII form.
                    Case{"bbs.xn--fsqu00a.cn", "http://www.例子.cn/", true},
                    Case{"www.例子.cn", "http://xn--fsqu00a.cn/", true},
                    Case{"www.例子.cn", "http://www.别的.cn/", false}));

INSTANTIATE_TEST_SUITE_P(AddressesAndLocalNames, ServiceSiteTest,
                         testing::Values(Case{"127.0.0.1:18080",
                                              "http://127.0.0.1:18080/app/vorlu/index.asp", true},
                                         Case{"127.0.0.1:18080", "https://127.0.0.1:9999/", true},
                                         Case{"127.0.0.1:18080", "http://127.0.0.2:18080/", false},
                                         Case{"127.0.0.1:18080", "http://localhost:18080/", false},
                                         Case{"10.0.0.1", "http://1.0.0.1/", false},
                                         Case{"[::1]:18080", "http://[::1]/", true},
                                         Case{"[::1]:18080", "http://[::2]:18080/", false},
                                         Case{"localhost:18080", "http://localhost/", true},
                                         Case{"localhost:18080", "http://evil.localhost/", false}));

INSTANTIATE_TEST_SUITE_P(
    Schemes, ServiceSiteTest,
    testing::Values(Case{"https://www.example-music.cn", "https://bbs.example-music.cn/", true},
                    Case{"https://127.0.0.1:18443", "https://127.0.0.1:18443/app", true},
                    Case{"https://www.example-music.cn", "https://www.evil.cn/", false},
                    Case{"127.0.0.1:18080", "ftp://127.0.0.1:18080/", false},
                    Case{"127.0.0.1:18080", "ws://127.0.0.1:18080/", false},
                    Case{"127.0.0.1:18080", "file:///etc/passwd", false},
                    Case{"127.0.0.1:18080", "javascript:alert(1)", false},
                    Case{"127.0.0.1:18080", "data:text/html,<b>x</b>", false},
                    Case{"127.0.0.1:18080", "about:blank", false},
                    Case{"127.0.0.1:18080", "blob:http://127.0.0.1:18080/0d5e", false},
                    Case{"127.0.0.1:18080", "/app/vorlu/index.asp", false},
                    Case{"127.0.0.1:18080", "", false}, Case{"", "http://127.0.0.1/", false}));

struct DomainCase {
    const char* webHost;
    const char* domain;
    const char* host;
};

std::ostream& operator<<(std::ostream& out, const DomainCase& c) { return out << c.webHost; }

class ServiceSiteDomainTest : public testing::TestWithParam<DomainCase> {};

TEST_P(ServiceSiteDomainTest, NamesTheHostAndItsDomainEmptyWhereTheHostIsASiteAlone) {
    const QString webHost = QString::fromUtf8(GetParam().webHost);
    EXPECT_EQ(serviceSiteDomain(webHost), QString::fromUtf8(GetParam().domain));
    EXPECT_EQ(serviceSiteHost(webHost), QString::fromUtf8(GetParam().host));
}

INSTANTIATE_TEST_SUITE_P(
    WebHosts, ServiceSiteDomainTest,
    testing::Values(
        DomainCase{"www.example-music.cn:8080", "example-music.cn", "www.example-music.cn"},
        DomainCase{"https://WWW.Example-Music.cn:8443", "example-music.cn", "www.example-music.cn"},
        DomainCase{"music.example.com.cn", "example.com.cn", "music.example.com.cn"},
        DomainCase{"www.例子.cn", "xn--fsqu00a.cn", "www.xn--fsqu00a.cn"},
        DomainCase{"127.0.0.1:18080", "", "127.0.0.1"}, DomainCase{"[::1]", "", "::1"},
        DomainCase{"localhost", "", "localhost"}));

}  // namespace
}  // namespace lanpo::qt::browser
