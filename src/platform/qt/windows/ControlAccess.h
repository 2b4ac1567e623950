#pragma once
// The properties of a window's controls, found by the names the window's definition gives
// them. A window that is gone (null) or a name that names no control of the kind reads as
// empty or 0 and takes no change.

#include <string>
#include <string_view>

namespace lanpo::qt::windows {

class SkinnedWindow;

// The text of a label or a button.
std::string caption(const SkinnedWindow* window, std::string_view control);
void setCaption(SkinnedWindow* window, std::string_view control, std::string_view text);
// A progress bar's value; a new one is held within the bar's range.
int position(const SkinnedWindow* window, std::string_view progressBar);
void setPosition(SkinnedWindow* window, std::string_view progressBar, int position);
void setDisabled(SkinnedWindow* window, std::string_view control, bool disabled);
// An interval of 0 or less stops the timer.
void setTimerInterval(SkinnedWindow* window, std::string_view timer, int ms);
// The value stored with a combo box's current item.
int selectedItemValue(const SkinnedWindow* window, std::string_view comboBox);

}  // namespace lanpo::qt::windows
