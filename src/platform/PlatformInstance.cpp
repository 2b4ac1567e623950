/*
 * Holds the one Platform every handler reaches through platform(); installPlatform must run before
 * the first call.
 */
#include <cassert>

#include "platform/Platform.h"

namespace lanpo {

namespace {
Platform* g_platform = nullptr;
}

Platform& platform() {
    assert(g_platform != nullptr && "installPlatform() first");
    return *g_platform;
}

void installPlatform(Platform* instance) { g_platform = instance; }

}  // namespace lanpo
