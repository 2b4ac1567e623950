// The download module's entry (see platform/qt/modules/ProgramModule): the libcurl
// component, reporting through the program's poster.

#include <cstdlib>

#include "BuildConfig.h"
#include "platform/download/CurlDownloadService.h"

#ifdef _WIN32
#define LANPO_MODULE_ENTRY __declspec(dllexport)
#else
#define LANPO_MODULE_ENTRY __attribute__((visibility("default")))
#endif

namespace {

// The system's trust store, but in a test build whose tests name their own authority
// (LANPO_TEST_SEAMS): a release build has no way to trust another.
lanpo::download::CurlDownloadOptions componentOptions() {
    lanpo::download::CurlDownloadOptions options;
#if LANPO_TEST_SEAMS
    if (const char* authority = std::getenv("LANPO_TEST_AUTHORITY"))
        options.authorityFile = authority;
#endif
    return options;
}

}  // namespace

extern "C" LANPO_MODULE_ENTRY lanpo::DownloadService* lanpoDownloadService(lanpo::UiPoster post) {
    return new lanpo::download::CurlDownloadService(std::move(post), componentOptions());
}
