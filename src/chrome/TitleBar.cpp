#include "chrome/TitleBar.h"

#include <cstdint>

#include "chrome/TitleBarGeometry.h"
#include "chrome/TitleBarState.h"
#include "platform/Platform.h"
#include "ui/MainWindowNames.h"

namespace lanpo::chrome {

namespace {

const ControlRef kCanvas{WindowId::Main, std::string(ui::main_window::kTitleBar)};
// The buttons' pictures paint everything but this colour.
constexpr ColorRef kMagenta = 0xFF00FF;  // 0x00BBGGRR: red 255, blue 255
// A point on the canvas outside both buttons: hovering there restores both and clears
// every flag.
constexpr int kOutsideX = 535;
constexpr int kOutsideY = 1;

std::int32_t& hoverFlag(TitleBarButton button) {
    return button == TitleBarButton::Minimise ? g_minBtnHover : g_closeBtnHover;
}

std::int32_t& pressedFlag(TitleBarButton button) {
    return button == TitleBarButton::Minimise ? g_minBtnPressed : g_closeBtnPressed;
}

void restorePicture(TitleBarButton button) {
    const PixelRect r = pictureRect(button);
    platform().restoreRect(kCanvas, r.left, r.top, r.width, r.height);
}

void restoreBothPictures() {
    restorePicture(TitleBarButton::Minimise);
    restorePicture(TitleBarButton::Close);
}

// The columns the two buttons share (490 and 491) get recoloured by one button's effect;
// restoring the other button's picture puts them back to their normal look.
void paintLookOnce(std::int32_t& flag, ButtonEffect effect) {
    if (flag == 1) return;
    paintButtonEffect(effect);
    restorePicture(otherButton(buttonOf(effect)));
    flag = 1;
}

void clearAllFlags() { g_minBtnHover = g_closeBtnHover = g_minBtnPressed = g_closeBtnPressed = 0; }

void titleBarHover(int x, int y) {
    if (const auto button = hotButton(x, y)) {
        paintLookOnce(hoverFlag(*button), hoverEffect(*button));
        return;
    }
    restoreBothPictures();
    clearAllFlags();
}

void titleBarPress(int x, int y) {
    if (const auto button = hotButton(x, y)) {
        paintLookOnce(pressedFlag(*button), pressedEffect(*button));
        return;
    }
    restoreBothPictures();
    g_minBtnPressed = g_closeBtnPressed = 0;
    platform().beginSystemMove(WindowId::Main);
}

void titleBarRelease(int x, int y) {
    restorePicture(TitleBarButton::Minimise);
    clearAllFlags();
    const auto button = hotButton(x, y);
    if (!button) return;
    if (*button == TitleBarButton::Minimise) {
        platform().setWindowState(WindowId::Main, WindowState::Minimised);
    } else {
        // Returns when the confirmation has closed, unless the user confirmed the exit.
        platform().loadWindow(WindowId::ExitConfirm, WindowId::Main, true);
    }
    titleBarHover(kOutsideX, kOutsideY);
}

void drawButtonPicture(Asset picture, TitleBarButton button) {
    Platform& p = platform();
    const PictureHandle handle = p.pictureFromAsset(picture);
    p.drawPicture(kCanvas, handle, pictureRect(button).left, pictureRect(button).top, kMagenta);
    p.releasePicture(handle);
}

}  // namespace

void paintInitialTitleBar() {
    drawButtonPicture(Asset::MinimisePicture, TitleBarButton::Minimise);
    drawButtonPicture(Asset::ClosePicture, TitleBarButton::Close);
    platform().setCanvasBackground(kCanvas, platform().captureCanvas(kCanvas));
}

// On a high-density screen every pixel the canvas holds is recoloured, so that the
// effect keeps the finer picture's detail.
void paintButtonEffect(ButtonEffect effect) {
    Platform& p = platform();
    const int scale = p.canvasScale(kCanvas);
    const PixelRect area = effectArea(buttonOf(effect));
    for (int x = area.left * scale; x < (area.left + area.width) * scale; ++x) {
        for (int y = area.top * scale; y < (area.top + area.height) * scale; ++y) {
            p.writePixel(kCanvas, x, y, applyColorEffect(effect, p.readPixel(kCanvas, x, y)));
        }
    }
}

void onTitleBarMouse(MouseEvent kind, int x, int y) {
    switch (kind) {
        case MouseEvent::Move:
            titleBarHover(x, y);
            break;
        case MouseEvent::LeftDown:
            titleBarPress(x, y);
            break;
        case MouseEvent::LeftUp:
            titleBarRelease(x, y);
            break;
        case MouseEvent::ContextMenu:
            break;  // the window's menu; the buttons and the move are left as they are
    }
}

}  // namespace lanpo::chrome
