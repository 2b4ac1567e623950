/*
 * Storage for the four look flags, each starting at 0, meaning no look is painted.
 */
#include "chrome/TitleBarState.h"

namespace lanpo::chrome {

std::int32_t g_minBtnHover = 0;
std::int32_t g_closeBtnHover = 0;
std::int32_t g_minBtnPressed = 0;
std::int32_t g_closeBtnPressed = 0;

}  // namespace lanpo::chrome
