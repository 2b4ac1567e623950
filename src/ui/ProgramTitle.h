#pragma once
// The program's name as the user reads it: the main window's title, the title of the
// embedded browser's own pages and dialogs, and the name the desktop's media controls show.

#include <string_view>

namespace lanpo::ui {

inline constexpr std::string_view kProgramTitle = "澜珀音乐盒2012";

}  // namespace lanpo::ui
