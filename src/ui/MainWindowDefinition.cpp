#include "ui/Definitions.h"

namespace lanpo::ui {

WindowDefinition mainWindowDefinition() {
    return WindowDefinition{
        .id = WindowId::Main,
        .title = "澜珀音乐盒2012",
        .width = 536,
        .height = 370,
        .backColor = 0x8080FF,
        .icon = ":/assets/main-window-icon.ico",
        .pointer = Pointer::Skin,
        .controls =
            {
                {.name = "超级菜单配置方案",
                 .kind = ControlKind::MenuSkin,
                 .rect = {392, 1, 32, 32},
                 .skin = menuSkin(":/assets/menu-icons-main.bmp",
                                  ":/assets/menu-icons-main-mask.bmp", 13),
                 .container = "画板"},
                {.name = "鼠标菜单",
                 .kind = ControlKind::PopupMenu,
                 .menu = {{"-", -1},
                          {"打开音乐盒", 2},
                          {"最小化托盘", 6},
                          {"网页版音乐盒", 12},
                          {"官方新浪微博", 4},
                          {"官方腾讯微博", 0},
                          {"官方网站", 1},
                          {"澜珀论坛", 7},
                          {"上传作品", 3},
                          {"意见反馈", 8},
                          {"更新升级", 9},
                          {"关于我们", 10},
                          {"退出系统", 5}}},
                {.name = "图片框1",
                 .kind = ControlKind::PictureBox,
                 .rect = {-2, 36, 540, 5},
                 .pointer = Pointer::Skin,
                 .picture = ":/assets/separator.jpg"},
                {.name = "超文本浏览框1",
                 .kind = ControlKind::Browser,
                 .rect = {-2, 38, 540, 333},
                 .pointer = Pointer::Skin,
                 .startPath = "/app/vorlu/index.asp",
                 .takesFocus = true},
                {.name = "画板",
                 .kind = ControlKind::Canvas,
                 .rect = {0, 0, 536, 53},
                 .pointer = Pointer::Skin,
                 .picture = ":/assets/title-bar.jpg",
                 .textColor = 0xFFFFFF,
                 .backColor = 0x0060C0,
                 .font = Font{"迷你简汉真广标", 19, 400}},
            },
    };
}

WindowDefinition splashWindowDefinition() {
    return WindowDefinition{
        .id = WindowId::Splash,
        .title = "澜珀音乐盒正在加载中...",
        .width = 538,
        .height = 331,
        .backColor = 0x5830E0,
        .pointer = Pointer::Skin,
        .controls =
            {
                {.name = "澜珀音乐盒启动加载图片框",
                 .kind = ControlKind::PictureBox,
                 .rect = {0, 0, 538, 331},
                 .picture = ":/assets/splash.gif"},
            },
    };
}

}  // namespace lanpo::ui
