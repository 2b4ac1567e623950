#pragma once
// The address of a page on one of the service's hosts. A host setting is a host with an
// optional port ("www.example-music.cn", "127.0.0.1:18080"), reached over plain HTTP as the
// service always has been, or names its scheme ("https://www.example-music.cn") where the
// service speaks TLS.

#include <string>
#include <string_view>

namespace lanpo {

// `host` with its scheme, "http://" when it names none, followed by `path`. In a build that
// trusts the test key, the tests' LANPO_TEST_SERVICE_HOST stands for every host when it is
// set to a host of isTestOnlyHost (BuildConfig.h, LANPO_TEST_SEAMS).
std::string serviceAddress(std::string_view host, std::string_view path);

// The setting names this machine (127.x, localhost, ::1) or a name under ".test", which can
// never be a real host: what the tests may point a test build at.
bool isTestOnlyHost(std::string_view host);

}  // namespace lanpo
