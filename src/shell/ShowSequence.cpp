/*
 * Runs MainWindow's opening: the tray icon and a reset toggle, the system-menu style, the splash
 * held for kSplashMs and then destroyed, a stepped fade-in and a pause, then full opacity, the
 * rounded shape and the title bar's first paint.
 */
#include "shell/ShowSequence.h"

#include "chrome/RoundedShape.h"
#include "chrome/TitleBar.h"
#include "platform/Platform.h"
#include "shell/Globals.h"

namespace lanpo::shell {

namespace {

void fadeIn() {
    Platform& p = platform();
    const NativeHandle handle = p.nativeHandle(WindowId::Main);
    // Alpha runs 1, 4, …, 253, which is 85 steps of about 2 ms each; 256 ends the loop, so 255
    // itself is only set after the pause.
    for (int alpha = kFadeFirst; alpha <= kFadeLast; alpha += kFadeStep) {
        p.setOpacity(handle, alpha);
        p.setVisible(WindowId::Main, true);
        p.wait(kFadeStepWaitMs);
    }
}

}  // namespace

void runShowSequence() {
    Platform& p = platform();
    p.setTrayIcon(WindowId::Main, p.asset(Asset::ProgramIcon), kMainTrayTooltip);
    // Zero sends the first tray double click down the show branch.
    g_trayToggleState = 0;

    const NativeHandle handle = p.nativeHandle(WindowId::Main);
    p.setWindowStyle(handle, p.windowStyle(handle) | kSystemMenuStyle);

    p.loadWindow(WindowId::Splash, std::nullopt, false);
    p.wait(kSplashMs);
    p.destroyWindow(WindowId::Splash);

    p.loadWindow(WindowId::Main, std::nullopt, false);
    fadeIn();
    // Events keep flowing here too: a second without repaints or tray answers would look
    // like a hang.
    p.wait(kPauseAfterFadeMs);
    p.setOpacity(handle, kOpaque);
    p.setVisible(WindowId::Main, true);

    chrome::applyRoundedShape(WindowId::Main);
    chrome::paintInitialTitleBar();
}

}  // namespace lanpo::shell
