// The page shown for a page that failed to load: what failed, in the program's language,
// and a page that carries the address and the wait without letting text into the markup.

#include <gtest/gtest.h>

#include <QUrl>
#include <ostream>

#include "platform/qt/browser/LoadFailurePage.h"
#include "ui/BrowserTexts.h"

namespace lanpo::qt::browser {
namespace {

// One load error as the web engine reports it, domain and code, with the text expected in the
// program's language.
struct FailureCase {
    QWebEngineLoadingInfo::ErrorDomain domain;
    int code;
    const char* text;
};

// Prints domain/code, so a failing case is named by its error.
std::ostream& operator<<(std::ostream& out, const FailureCase& c) {
    return out << c.domain << '/' << c.code;
}

class LoadFailureTextTest : public testing::TestWithParam<FailureCase> {};

TEST_P(LoadFailureTextTest, SaysWhatFailed) {
    // The cases show several codes, even from different domains, sharing one text. The texts for
    // the HTTP status row and for the last row carry the number itself.
    EXPECT_EQ(loadFailureText(ui::browserTexts().loadFailure, GetParam().domain, GetParam().code)
                  .toStdString(),
              GetParam().text);
}

using Info = QWebEngineLoadingInfo;
INSTANTIATE_TEST_SUITE_P(
    Errors, LoadFailureTextTest,
    testing::Values(FailureCase{Info::ConnectionErrorDomain, -102, "无法连接到服务器"},
                    FailureCase{Info::ConnectionErrorDomain, -118, "连接超时"},
                    FailureCase{Info::InternalErrorDomain, -7, "连接超时"},
                    FailureCase{Info::ConnectionErrorDomain, -105, "找不到服务器"},
                    FailureCase{Info::DnsErrorDomain, -137, "找不到服务器"},
                    FailureCase{Info::ConnectionErrorDomain, -106, "网络没有连接"},
                    FailureCase{Info::ConnectionErrorDomain, -101, "与服务器的连接中断了"},
                    FailureCase{Info::ConnectionErrorDomain, -130, "无法通过代理服务器连接"},
                    FailureCase{Info::ConnectionErrorDomain, -111, "无法通过代理服务器连接"},
                    FailureCase{Info::HttpStatusCodeDomain, 503, "服务器出错（503）"},
                    FailureCase{Info::CertificateErrorDomain, -202, "服务器的证书无效"},
                    FailureCase{Info::HttpErrorDomain, -320, "页面没有打开（错误 -320）"}));

TEST(LoadFailurePage, CarriesTheAddressAndTheWaitWithoutLettingTextIntoTheMarkup) {
    // The message holds markup and a literal %3. It must come out escaped, with the %3 untouched,
    // so the message is neither taken as markup nor filled in as a placeholder.
    const QString page =
        loadFailurePage(ui::browserTexts(), QStringLiteral("<b>连接超时</b> %3"),
                        QUrl(QStringLiteral("http://127.0.0.1:1/a?x=%01&y=\"")), 20);
    EXPECT_TRUE(page.contains(QStringLiteral("&lt;b&gt;连接超时&lt;/b&gt; %3")));
    // Inside href, the ampersand becomes &amp; and the double quote %22, so the attribute cannot
    // be closed early; the %01 stays as it was.
    EXPECT_TRUE(page.contains(QStringLiteral("href=\"http://127.0.0.1:1/a?x=%01&amp;y=%22\"")));
    EXPECT_TRUE(page.contains(QStringLiteral("<span id=\"left\">20</span>")));
    // The wait of 20 appears both in the visible span and as the script's starting count.
    EXPECT_TRUE(page.contains(QStringLiteral("let left=20;")));
    EXPECT_FALSE(page.contains(QStringLiteral("<b>")));
    EXPECT_TRUE(page.contains(QStringLiteral("<title>澜珀音乐盒2012</title>")));
    EXPECT_TRUE(page.contains(QStringLiteral(">重试</a>")));
}

}  // namespace
}  // namespace lanpo::qt::browser
