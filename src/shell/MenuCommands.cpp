#include "shell/MenuCommands.h"

#include <array>
#include <string>

#include "BuildConfig.h"
#include "platform/Platform.h"

namespace lanpo {

namespace {

// Pages opened in the user's own browser. The address is "http://" + host + path, with
// nothing added; the Tencent Weibo page is configured as one whole address instead.
struct Link {
    std::string_view item;
    std::string_view host;
    std::string_view path;
    std::string_view wholeAddress;

    std::string address() const {
        if (!wholeAddress.empty()) return std::string(wholeAddress);
        return "http://" + std::string(host) + std::string(path);
    }
};

constexpr std::array kLinks = {
    Link{.item = "网页版音乐盒", .host = build::kWebHost, .path = "/app"},
    Link{.item = "官方新浪微博", .host = build::kWeiboHost, .path = "/vorlu"},
    Link{.item = "官方腾讯微博", .wholeAddress = build::kTencentWeiboUrl},
    Link{.item = "官方网站", .host = build::kWebHost, .path = ""},
    Link{.item = "澜珀论坛", .host = build::kForumHost, .path = "/forum.php"},
    Link{.item = "上传作品", .host = build::kWebHost, .path = "/vorlu_beta1.2/sc.html"},
    Link{.item = "意见反馈", .host = build::kForumHost, .path = "/tv742thread-331-1-1.html"},
};

// Dialogs that open modally over MainWindow; their own handlers take it from there.
struct DialogItem {
    std::string_view item;
    WindowId window;
};

constexpr std::array kDialogs = {
    DialogItem{"更新升级", WindowId::UpdatePrompt},
    DialogItem{"关于我们", WindowId::About},
    DialogItem{"退出系统", WindowId::ExitConfirm},
};

// A modal load of the already loaded MainWindow shows it and brings it to the front. A
// minimised window would stay an icon, so it is restored first: "open" should open it.
// The tray toggle's state is left alone.
void openMainWindow() {
    Platform& p = platform();
    if (p.windowState(WindowId::Main) == WindowState::Minimised) {
        p.setWindowState(WindowId::Main, WindowState::Normal);
    }
    p.loadWindow(WindowId::Main, std::nullopt, true);
}

void minimiseMainWindow() { platform().setWindowState(WindowId::Main, WindowState::Minimised); }

}  // namespace

void runMenuCommand(std::string_view item) {
    if (item == "打开音乐盒") return openMainWindow();
    if (item == "最小化托盘") return minimiseMainWindow();
    for (const Link& link : kLinks) {
        if (link.item == item) return platform().openUrl(link.address());
    }
    for (const DialogItem& dialog : kDialogs) {
        if (dialog.item == item) return platform().loadWindow(dialog.window, WindowId::Main, true);
    }
}

}  // namespace lanpo
