#pragma once
// Which looks of the title bar's two buttons are painted at the moment (1) or not (0), so
// that each look is painted once per entry or press rather than on every mouse move.

#include <cstdint>

namespace lanpo::chrome {

extern std::int32_t g_minBtnHover;
extern std::int32_t g_closeBtnHover;
extern std::int32_t g_minBtnPressed;
extern std::int32_t g_closeBtnPressed;

}  // namespace lanpo::chrome
