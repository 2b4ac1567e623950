// The download module's entry (see platform/qt/modules/ProgramModule): the libcurl
// component, reporting through the program's poster.

#include "platform/download/CurlDownloadService.h"

#ifdef _WIN32
#define LANPO_MODULE_ENTRY __declspec(dllexport)
#else
#define LANPO_MODULE_ENTRY __attribute__((visibility("default")))
#endif

extern "C" LANPO_MODULE_ENTRY lanpo::DownloadService* lanpoDownloadService(lanpo::UiPoster post) {
    return new lanpo::download::CurlDownloadService(std::move(post));
}
