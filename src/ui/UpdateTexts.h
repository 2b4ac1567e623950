#pragma once
// What the online update tells the user beyond the updater window's labels. The updater
// fills in the places marked %1 and %2.

#include <string_view>

namespace lanpo::ui::update_texts {

// The main window's tray note when the desktop has no application that opens the verified
// Debian package: where it was saved, and how to install it by hand. In the text %1 is the
// file's path and %2 the command; in the command %1 is the path as the shell reads it.
inline constexpr std::string_view kPackageSavedTitle = "升级包已下载";
inline constexpr std::string_view kPackageSavedText = "已验证的升级包保存在 %1。请在终端运行：\n%2";
inline constexpr std::string_view kInstallCommand = "sudo apt install %1";

// Where the download's failures are told (the updater window's speed label and its tray
// tooltip) when the verified package is not this program's update; nothing was kept. Short,
// to fit the label.
inline constexpr std::string_view kOtherProgramNote = "不是本程序的升级包!";
inline constexpr std::string_view kNotNewerNote = "已是最新版本!";
inline constexpr std::string_view kOtherMachineNote = "升级包不适用本机!";
inline constexpr std::string_view kPackageUnreadableNote = "升级包无法读取!";

}  // namespace lanpo::ui::update_texts
