// Only web addresses a page opens in a new window reach the desktop's browser.

#include <gtest/gtest.h>

#include <QUrl>
#include <ostream>

#include "platform/qt/browser/NewWindowRule.h"

namespace lanpo::qt::browser {
namespace {

// An address as text, and whether the desktop's browser should get it.
struct Case {
    const char* address;
    bool opens;
};

std::ostream& operator<<(std::ostream& out, const Case& c) { return out << c.address; }

class NewWindowRuleTest : public testing::TestWithParam<Case> {};

TEST_P(NewWindowRuleTest, OpensOnlyWebAddresses) {
    // Read with fromUtf8 so the row with non-ASCII text is parsed as Unicode; the empty string
    // gives an empty QUrl.
    EXPECT_EQ(opensInDesktopBrowser(QUrl(QString::fromUtf8(GetParam().address))), GetParam().opens);
}

// Scheme case does not matter (the HTTPS and JavaScript rows), and user info and non-ASCII hosts
// are allowed. Only http and https with a host open.
INSTANTIATE_TEST_SUITE_P(
    Addresses, NewWindowRuleTest,
    testing::Values(Case{"http://127.0.0.1:18080/vorlu", true},
                    Case{"https://www.example.cn/a?b=c#d", true},
                    Case{"HTTPS://WWW.EXAMPLE.CN/", true},
                    Case{"http://用户:密码@例子.cn/页", true}, Case{"javascript:alert(1)", false},
                    Case{"JavaScript:alert(1)", false}, Case{"file:///etc/passwd", false},
                    Case{"data:text/html,<b>x</b>", false}, Case{"about:blank", false},
                    Case{"ftp://127.0.0.1/x", false}, Case{"lanpo://open", false},
                    Case{"http:///no-host", false}, Case{"http:", false}, Case{"", false},
                    Case{"/relative/path", false}));

}  // namespace
}  // namespace lanpo::qt::browser
