#pragma once
// Small value types shared by the platform operations and the handlers.

#include <cstdint>
#include <string>
#include <vector>

namespace lanpo {

enum class WindowId { Main, Splash, ExitConfirm, About, UpdatePrompt, Updater };

// A window's state property; the values are the ones handlers and logs have always used.
enum class WindowState : int { Normal = 0, Minimised = 2 };

// A whole file image held in memory (an icon file, a bitmap file, a WAV file ...).
using Bytes = std::vector<std::uint8_t>;

// 24-bit colour laid out as 0x00BBGGRR: red in the low byte.
using ColorRef = std::uint32_t;

// The bit of a window's style word that gives it the system's window menu. A window without
// a system frame starts with the popup bit alone.
inline constexpr std::uint32_t kPopupStyle = 0x80000000;
inline constexpr std::uint32_t kSystemMenuStyle = 0x80000;

// Opaque handles handed out by the platform.
using NativeHandle = std::uintptr_t;
using RegionHandle = std::uintptr_t;
using PictureHandle = std::uintptr_t;

// A control of a loaded window, named as in the window's definition.
struct ControlRef {
    WindowId window;
    std::string name;
    bool operator==(const ControlRef&) const = default;
};

// The built-in byte blocks that handlers hand to the platform whole.
enum class Asset {
    ProgramIcon,
    UpdaterIcon,
    MinimisePicture,
    ClosePicture,
    ExitSound,
};

// What asked for a popup menu, which decides where it shows and how it starts.
enum class MenuOrigin {
    TrayIcon,  // the tray icon's menu click: at the pointer, unless the tray's host shows it
    Pointer,   // a click in the window: at the pointer, whatever the tray
    Keyboard,  // the menu key: at the control with the focus, its first command active
};

enum class SpecialFolder {
    Downloads,  // the current user's download folder
    Temp,       // the current user's folder for temporary files
};

}  // namespace lanpo
