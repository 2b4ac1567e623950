#pragma once
// The words a window's static description is written in: the window, its controls, their
// pictures, fonts and menus. The platform builds every window from one of these when it is
// loaded; the program's own definitions live in ui/, and handlers refer to controls by their
// names.

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/Types.h"

namespace lanpo {

// #RRGGBB as written in the definitions; std::nullopt where a colour paints nothing.
using Rgb = std::optional<std::uint32_t>;

struct Rect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

enum class ControlKind {
    Canvas,
    PictureBox,
    Browser,
    GraphicButton,
    PushButton,
    Label,
    ComboBox,
    ProgressBar,
    EditBox,
    Timer,
    PopupMenu,
    MenuSkin,
    FileDialog,
};

enum class Pointer { Default, Skin, Close, Cancel, Hand };

enum class Align { Left, Center, Right };

struct Font {
    std::string_view face;
    int pixelHeight = 0;
    int weight = 400;
};

struct MenuItem {
    std::string_view caption;  // "-" is a separator
    int icon = -1;             // index into the skin's icon sheet; -1 = none
};

struct ComboItem {
    std::string_view text;
    int value = 0;
};

// Colours and font of a popup-menu skin; the icon sheet is a resource of its own.
struct MenuSkin {
    std::vector<std::uint32_t> colors;  // eleven colours, #RRGGBB
    Font font;
    std::string_view iconSheet;  // 64 x 64, icon i at column i % 4, row i / 4
    std::string_view iconMask;   // 64 x 64, set bit = transparent
    int iconCount = 0;
};

// A button painted onto a canvas rather than made a control of its own; screen readers and
// the keyboard still reach it as a button.
struct PaintedButton {
    std::string_view name;  // what a screen reader calls it
    Rect rect;              // its picture on the canvas
};

struct ControlDefinition {
    std::string_view name;
    ControlKind kind = ControlKind::PictureBox;
    Rect rect;
    Pointer pointer = Pointer::Default;
    std::string_view picture;       // resource path; normal picture of a graphic button
    std::string_view hoverPicture;  // graphic buttons only
    std::string_view startPath;     // browsers: path on the service's web host
    std::string_view caption;
    Rgb textColor;
    Rgb backColor;
    std::optional<Font> font;
    Align align = Align::Left;
    bool takesFocus = false;
    int maximum = 0;               // progress bars
    std::vector<ComboItem> items;  // combo boxes
    std::vector<MenuItem> menu;    // popup menus
    std::optional<MenuSkin> skin;  // popup-menu skin components
    std::string_view container;    // control that contains this one, if any
    // What a screen reader calls the control where neither its caption nor its text is what
    // a sighted user reads: the words on a button's face, or what a face without words does.
    std::string_view accessibleName;
    std::vector<PaintedButton> paintedButtons;  // canvases
};

struct WindowDefinition {
    WindowId id;
    std::string_view title;
    int width = 0;
    int height = 0;
    int left = 50;
    int top = 50;
    Rgb backColor;
    std::string_view backgroundPicture;
    std::string_view icon;
    Pointer pointer = Pointer::Skin;
    std::vector<ControlDefinition> controls;  // definition order = stacking order, top first
    // Buttons the keyboard clicks: Return and keypad Enter the default one, Escape the cancel
    // one. Empty where a key clicks nothing.
    std::string_view defaultButton;
    std::string_view cancelButton;
    // The popup menu that the window's handlers open from its tray icon, and that a tray host
    // which draws menus itself shows instead; empty for a window without one.
    std::string_view trayMenu;
    // The words painted into the background picture, which a screen reader reads out as the
    // window's description.
    std::string_view description;
    // The controls Tab and Shift+Tab move through, in that order; a control not listed never
    // takes the focus from the keyboard.
    std::vector<std::string_view> tabOrder;

    const ControlDefinition* control(std::string_view name) const {
        for (const ControlDefinition& c : controls) {
            if (c.name == name) return &c;
        }
        return nullptr;
    }
};

// The program's definition of each of its windows, as the platform looks them up: the
// program hands its own in when it sets the platform up.
using WindowDefinitions = const WindowDefinition& (*)(WindowId window);

}  // namespace lanpo
