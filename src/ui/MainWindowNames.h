#pragma once
// The names of MainWindow's and SplashWindow's controls and of the tray menu's items, as
// their definitions (MainWindowDefinition.cpp), the handlers and the platform use them.

#include <string_view>

namespace lanpo::ui::main_window {

inline constexpr std::string_view kMenuSkin = "超级菜单配置方案";
inline constexpr std::string_view kTrayMenu = "鼠标菜单";
inline constexpr std::string_view kSeparatorPicture = "图片框1";
inline constexpr std::string_view kBrowser = "超文本浏览框1";
inline constexpr std::string_view kTitleBar = "画板";

// The items of kTrayMenu.
inline constexpr std::string_view kOpenItem = "打开音乐盒";
inline constexpr std::string_view kMinimiseItem = "最小化托盘";
inline constexpr std::string_view kWebVersionItem = "网页版音乐盒";
inline constexpr std::string_view kSinaWeiboItem = "官方新浪微博";
inline constexpr std::string_view kTencentWeiboItem = "官方腾讯微博";
inline constexpr std::string_view kWebsiteItem = "官方网站";
inline constexpr std::string_view kForumItem = "澜珀论坛";
inline constexpr std::string_view kUploadItem = "上传作品";
inline constexpr std::string_view kFeedbackItem = "意见反馈";
inline constexpr std::string_view kUpdateItem = "更新升级";
inline constexpr std::string_view kAboutItem = "关于我们";
inline constexpr std::string_view kExitItem = "退出系统";

}  // namespace lanpo::ui::main_window

namespace lanpo::ui::splash_window {

inline constexpr std::string_view kPicture = "澜珀音乐盒启动加载图片框";

}  // namespace lanpo::ui::splash_window
