#include "shell/MenuCommands.h"

#include <array>
#include <string>

#include "BuildConfig.h"
#include "platform/Platform.h"
#include "platform/ServiceAddress.h"
#include "ui/MainWindowNames.h"

namespace lanpo::shell {

namespace {

namespace main_window = ui::main_window;

// Pages opened in the user's own browser. The address is the host's (serviceAddress) with
// the path, nothing added; the Tencent Weibo page is configured as one whole address instead.
struct Link {
    std::string_view item;
    std::string_view host;
    std::string_view path;
    std::string_view wholeAddress;

    std::string address() const {
        if (!wholeAddress.empty()) return std::string(wholeAddress);
        return serviceAddress(host, path);
    }
};

constexpr std::array kLinks = {
    Link{.item = main_window::kWebVersionItem, .host = build::kWebHost, .path = "/app"},
    Link{.item = main_window::kSinaWeiboItem, .host = build::kWeiboHost, .path = "/vorlu"},
    Link{.item = main_window::kTencentWeiboItem, .wholeAddress = build::kTencentWeiboUrl},
    Link{.item = main_window::kWebsiteItem, .host = build::kWebHost, .path = ""},
    Link{.item = main_window::kForumItem, .host = build::kForumHost, .path = "/forum.php"},
    Link{.item = main_window::kUploadItem,
         .host = build::kWebHost,
         .path = "/vorlu_beta1.2/sc.html"},
    Link{.item = main_window::kFeedbackItem,
         .host = build::kForumHost,
         .path = "/tv742thread-331-1-1.html"},
};

// Dialogs that open modally over MainWindow; their own handlers take it from there.
struct DialogItem {
    std::string_view item;
    WindowId window;
};

constexpr std::array kDialogs = {
    DialogItem{main_window::kUpdateItem, WindowId::UpdatePrompt},
    DialogItem{main_window::kAboutItem, WindowId::About},
    DialogItem{main_window::kExitItem, WindowId::ExitConfirm},
};

void minimiseMainWindow() { platform().setWindowState(WindowId::Main, WindowState::Minimised); }

}  // namespace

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

void runMenuCommand(std::string_view item) {
    if (item == main_window::kOpenItem) return openMainWindow();
    if (item == main_window::kMinimiseItem) return minimiseMainWindow();
    for (const Link& link : kLinks) {
        if (link.item == item) return platform().openUrl(link.address());
    }
    for (const DialogItem& dialog : kDialogs) {
        if (dialog.item == item) return platform().loadWindow(dialog.window, WindowId::Main, true);
    }
}

}  // namespace lanpo::shell
