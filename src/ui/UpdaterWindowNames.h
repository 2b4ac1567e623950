#pragma once
// The names of UpdaterWindow's controls and of its tray menu's items, as its definition
// (UpdaterWindowDefinition.cpp), the handlers and the platform use them.

#include <string_view>

namespace lanpo::ui::updater_window {

inline constexpr std::string_view kBrowser = "超文本浏览框1";
inline constexpr std::string_view kMenuSkin = "超级菜单配置方案";
inline constexpr std::string_view kTrayMenu = "托盘菜单";
inline constexpr std::string_view kProgressTimer = "时钟";
inline constexpr std::string_view kProgressLabel = "标签进度";
inline constexpr std::string_view kEndButton = "按钮2";
inline constexpr std::string_view kEdit = "编辑框";
inline constexpr std::string_view kSpeedList = "组合框";
inline constexpr std::string_view kSpeedLabel = "标签速度";
inline constexpr std::string_view kTimeLabel = "标签时间";
inline constexpr std::string_view kSizeLabel = "标签大小";
inline constexpr std::string_view kStatisticsTimer = "时钟1";
inline constexpr std::string_view kBar = "进度条1";
inline constexpr std::string_view kFileDialog = "通用对话框1";
inline constexpr std::string_view kStartButton = "按钮1";

// What kProgressLabel and kSizeLabel show while no download runs.
inline constexpr std::string_view kIdleProgressCaption = "等待下载";
inline constexpr std::string_view kIdleSizeCaption = "下载进度";

// The items of kTrayMenu.
inline constexpr std::string_view kOpenItem = "打开升级";
inline constexpr std::string_view kEndItem = "退出升级";

}  // namespace lanpo::ui::updater_window
