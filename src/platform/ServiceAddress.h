#pragma once
// The address of a page on one of the service's hosts. A host setting is a host with an
// optional port ("www.example-music.cn", "127.0.0.1:18080"), reached over plain HTTP as the
// service always has been, or names its scheme ("https://www.example-music.cn") where the
// service speaks TLS.

#include <string>
#include <string_view>

namespace lanpo {

// `host` with its scheme, "http://" when it names none, followed by `path`.
std::string serviceAddress(std::string_view host, std::string_view path);

}  // namespace lanpo
