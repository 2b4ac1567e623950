#pragma once
// MainWindow's created event: from the tray icon and the splash through the fade-in to
// the first painting of the title bar.

#include <cstdint>
#include <string_view>

namespace lanpo {

inline constexpr std::string_view kMainTrayTooltip = "中国首款320kbps高音质在线试听音乐盒";
inline constexpr int kStyleIndex = -16;  // the window's style word
inline constexpr std::uint32_t kSystemMenuStyle = 0x80000;
inline constexpr int kSplashMs = 3000;
inline constexpr int kFadeFirst = 1;
inline constexpr int kFadeStep = 3;
inline constexpr int kFadeLast = 255;  // the loop runs while the value is at most this
inline constexpr int kFadeStepWaitMs = 2;
inline constexpr int kPauseAfterFadeMs = 1000;
inline constexpr int kOpaque = 255;
inline constexpr int kMinimisePictureLeft = 465;
inline constexpr int kClosePictureLeft = 490;
inline constexpr std::uint32_t kMagenta = 0xFF00FF;  // 0x00BBGGRR: red 255, blue 255

void runShowSequence();

// Draws both title-bar buttons in their normal look and makes the result the canvas's
// background, from which the hover and press effects are restored later.
void paintInitialTitleBar();

}  // namespace lanpo
