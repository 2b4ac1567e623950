// The proxy libcurl is given for what the desktop's settings answer (libproxy's list, best
// first), and what the environment names that libcurl keeps reading itself.

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/download/EnvironmentProxy.h"
#include "platform/download/ProxyChoice.h"

namespace lanpo::download {
namespace {

constexpr std::nullopt_t kLibcurlReadsTheEnvironment = std::nullopt;

struct ChoiceCase {
    const char* name;
    std::vector<std::string> proxies;
    std::optional<std::string> curlProxy;
};

class ProxyChoiceTest : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(ProxyChoiceTest, GivesLibcurlTheFirstProxyItCanUse) {
    EXPECT_EQ(curlProxyFor(GetParam().proxies), GetParam().curlProxy);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ProxyChoiceTest,
    ::testing::Values(
        // "direct://" is a decision too: no proxy, whatever the environment says.
        ChoiceCase{"direct", {"direct://"}, ""},
        ChoiceCase{"http", {"http://proxy.example:3128"}, "http://proxy.example:3128"},
        ChoiceCase{"httpWithLogin",
                   {"http://user:secret@proxy.example:3128"},
                   "http://user:secret@proxy.example:3128"},
        ChoiceCase{"https", {"https://proxy.example:443"}, "https://proxy.example:443"},
        ChoiceCase{"schemeInCapitals", {"HTTP://proxy.example:3128"}, "http://proxy.example:3128"},
        // SOCKS 5, with the names resolved by the proxy.
        ChoiceCase{"socks", {"socks://proxy.example:1080"}, "socks5h://proxy.example:1080"},
        ChoiceCase{"socks5", {"socks5://proxy.example:1080"}, "socks5h://proxy.example:1080"},
        ChoiceCase{"socks4", {"socks4://proxy.example:1080"}, "socks4://proxy.example:1080"},
        ChoiceCase{"socks4a", {"socks4a://proxy.example:1080"}, "socks4a://proxy.example:1080"},
        // A PAC file's "PROXY a; DIRECT": libcurl takes one, the first.
        ChoiceCase{"firstOfSeveral",
                   {"http://first.example:3128", "direct://"},
                   "http://first.example:3128"},
        ChoiceCase{"directFirst", {"direct://", "http://proxy.example:3128"}, ""},
        // Proxies of other protocols are passed over for the next.
        ChoiceCase{"otherProtocolSkipped",
                   {"ftp://proxy.example:21", "socks5://proxy.example:1080"},
                   "socks5h://proxy.example:1080"},
        ChoiceCase{"noServerSkipped", {"http://", "direct://"}, ""},
        ChoiceCase{"notAnAddressSkipped", {"proxy.example:3128", "direct://"}, ""},
        // Nothing usable, or no answer at all (libproxy failed).
        ChoiceCase{"onlyOtherProtocols", {"rtsp://proxy.example:554"}, kLibcurlReadsTheEnvironment},
        ChoiceCase{"empty", {}, kLibcurlReadsTheEnvironment}),
    [](const auto& info) { return std::string(info.param.name); });

struct EnvironmentCase {
    const char* name;
    const char* url;
    std::map<std::string, std::string> variables;
    bool namesProxy;
};

class EnvironmentProxyTest : public ::testing::TestWithParam<EnvironmentCase> {};

TEST_P(EnvironmentProxyTest, TellsWhetherLibcurlWouldTakeAProxyFromTheEnvironment) {
    const EnvironmentCase& row = GetParam();
    const auto read = [&](const char* name) -> const char* {
        const auto found = row.variables.find(name);
        return found == row.variables.end() ? nullptr : found->second.c_str();
    };
    EXPECT_EQ(environmentNamesProxyFor(row.url, read), row.namesProxy);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EnvironmentProxyTest,
    ::testing::Values(
        EnvironmentCase{"none", "http://lanpo.test/", {}, false},
        EnvironmentCase{"httpProxy", "http://lanpo.test/", {{"http_proxy", "http://p:1"}}, true},
        // libcurl leaves HTTP_PROXY alone: a CGI program gets it from its request's headers.
        EnvironmentCase{
            "httpProxyInCapitals", "http://lanpo.test/", {{"HTTP_PROXY", "http://p:1"}}, false},
        EnvironmentCase{"httpsProxy", "https://lanpo.test/", {{"https_proxy", "http://p:1"}}, true},
        EnvironmentCase{
            "httpsProxyInCapitals", "https://lanpo.test/", {{"HTTPS_PROXY", "http://p:1"}}, true},
        EnvironmentCase{
            "otherSchemesProxy", "https://lanpo.test/", {{"http_proxy", "http://p:1"}}, false},
        EnvironmentCase{"ftpProxy", "ftp://lanpo.test/", {{"ftp_proxy", "http://p:1"}}, true},
        EnvironmentCase{"allProxy", "https://lanpo.test/", {{"all_proxy", "socks5://p:1"}}, true},
        EnvironmentCase{
            "allProxyInCapitals", "http://lanpo.test/", {{"ALL_PROXY", "socks5://p:1"}}, true},
        EnvironmentCase{"emptyIsUnset", "http://lanpo.test/", {{"http_proxy", ""}}, false},
        // no_proxy alone names no proxy: the desktop's settings decide.
        EnvironmentCase{"noProxyOnly", "http://lanpo.test/", {{"no_proxy", "lanpo.test"}}, false},
        EnvironmentCase{
            "schemeInCapitals", "HTTPS://lanpo.test/", {{"https_proxy", "http://p:1"}}, true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace lanpo::download
