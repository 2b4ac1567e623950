/*
 * Defines the three modal dialogs that MainWindow's menu opens: the exit confirmation, the about
 * window and the update prompt. Each one is a fixed-size window on a background picture. Its
 * graphic buttons switch to a hover picture and are named by the constants in DialogNames.h.
 * defaultButton and cancelButton name the buttons that the confirming and cancelling keys press.
 * tabOrder sets the keyboard's order separately from the order in which the controls are listed.
 */
#include "ui/Definitions.h"
#include "ui/DialogNames.h"

namespace lanpo::ui {

// Cancel comes first in the list but second in tabOrder, so focus moves from OK to Cancel. On
// screen OK sits on the left at x 71 and Cancel at x 177, both 72 by 31 at y 176. Cancel shows the
// Cancel pointer and OK shows the skin's.
WindowDefinition exitConfirmWindowDefinition() {
    return WindowDefinition{
        .id = WindowId::ExitConfirm,
        .title = "退出澜珀音乐盒？",
        .width = 325,
        .height = 228,
        .backgroundPicture = ":/assets/exit-dialog.jpg",
        .pointer = Pointer::Skin,
        .controls =
            {
                {.name = exit_confirm::kCancelButton,
                 .kind = ControlKind::GraphicButton,
                 .rect = {177, 176, 72, 31},
                 .pointer = Pointer::Cancel,
                 .picture = ":/assets/exit-cancel.jpg",
                 .hoverPicture = ":/assets/exit-cancel-hover.jpg",
                 .accessibleName = "取消"},
                {.name = exit_confirm::kOkButton,
                 .kind = ControlKind::GraphicButton,
                 .rect = {71, 176, 72, 31},
                 .pointer = Pointer::Skin,
                 .picture = ":/assets/exit-ok.jpg",
                 .hoverPicture = ":/assets/exit-ok-hover.jpg",
                 .accessibleName = "确定"},
            },
        .defaultButton = exit_confirm::kOkButton,
        .cancelButton = exit_confirm::kCancelButton,
        .description = "温馨提示：您真的打算退出澜珀音乐客户端？",
        .tabOrder = {exit_confirm::kOkButton, exit_confirm::kCancelButton},
    };
}

// The close button's 54-pixel square starts at x 264, so its right edge is at 318, two pixels
// inside the 320-pixel width.
WindowDefinition aboutWindowDefinition() {
    return WindowDefinition{
        .id = WindowId::About,
        .title = "关于我们",
        .width = 320,
        .height = 240,
        .backgroundPicture = ":/assets/about.gif",
        .pointer = Pointer::Skin,
        .controls =
            {
                {.name = about::kCloseButton,
                 .kind = ControlKind::GraphicButton,
                 .rect = {264, 0, 54, 54},
                 .pointer = Pointer::Close,
                 .picture = ":/assets/about-close.gif",
                 .hoverPicture = ":/assets/about-close-hover.gif",
                 // A face without words: it is named by what it does.
                 .accessibleName = "关闭"},
            },
        // A window that only informs: either key puts it away.
        .defaultButton = about::kCloseButton,
        .cancelButton = about::kCloseButton,
        .description = "澜珀音乐客户端 官网：www.lanpo.example 邮件：service@lanpo.example",
        .tabOrder = {about::kCloseButton},
    };
}

// As in the exit dialog, the check button is listed second but comes first in tabOrder, and it
// sits left at x 126 while cancel is at x 285. Both buttons are 100 by 55 and end at y 270 of the
// 320-pixel height.
WindowDefinition updatePromptWindowDefinition() {
    return WindowDefinition{
        .id = WindowId::UpdatePrompt,
        .title = "澜珀音乐盒版本",
        .width = 520,
        .height = 320,
        .backgroundPicture = ":/assets/update-prompt.gif",
        .pointer = Pointer::Skin,
        .controls =
            {
                {.name = update_prompt::kCancelButton,
                 .kind = ControlKind::GraphicButton,
                 .rect = {285, 215, 100, 55},
                 .pointer = Pointer::Cancel,
                 .picture = ":/assets/prompt-cancel.gif",
                 .hoverPicture = ":/assets/prompt-cancel-hover.gif",
                 .accessibleName = "取消检测"},
                {.name = update_prompt::kOkButton,
                 .kind = ControlKind::GraphicButton,
                 .rect = {126, 215, 100, 55},
                 .pointer = Pointer::Skin,
                 .picture = ":/assets/prompt-check.gif",
                 .hoverPicture = ":/assets/prompt-check-hover.gif",
                 .accessibleName = "检测更新"},
            },
        .defaultButton = update_prompt::kOkButton,
        .cancelButton = update_prompt::kCancelButton,
        .description = "LANPO.EXAMPLE 澜珀网 高音质在线试听音乐盒 当前版本:LP V2.0 Mini",
        .tabOrder = {update_prompt::kOkButton, update_prompt::kCancelButton},
    };
}

}  // namespace lanpo::ui
