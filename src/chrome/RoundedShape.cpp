#include "chrome/RoundedShape.h"

#include "platform/Platform.h"

namespace lanpo::chrome {

void applyRoundedShape(WindowId window) {
    Platform& p = platform();
    const NativeHandle handle = p.nativeHandle(window);
    const int width = p.width(window);
    const int height = p.height(window);
    const RegionHandle region =
        p.createRoundRectRegion(0, 0, width, height, kCornerEllipse, kCornerEllipse);
    // Once accepted, the region belongs to the window; only a refused one is ours to free.
    if (!p.setWindowRegion(handle, region, true)) p.deleteRegion(region);
}

}  // namespace lanpo::chrome
