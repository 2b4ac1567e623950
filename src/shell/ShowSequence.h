#pragma once
// MainWindow's created event: from the tray icon and the splash through the fade-in to
// the first painting of the title bar.

#include <cstdint>
#include <string_view>

namespace lanpo::shell {

inline constexpr std::string_view kMainTrayTooltip = "中国首款320kbps高音质在线试听音乐盒";
inline constexpr int kSplashMs = 3000;
inline constexpr int kFadeFirst = 1;
inline constexpr int kFadeStep = 3;
inline constexpr int kFadeLast = 255;  // the loop runs while the value is at most this
inline constexpr int kFadeStepWaitMs = 2;
inline constexpr int kPauseAfterFadeMs = 1000;
inline constexpr int kOpaque = 255;

void runShowSequence();

}  // namespace lanpo::shell
