#pragma once

#include <string_view>

namespace lanpo {

// The commands of MainWindow's menu 鼠标菜单, by the chosen item's caption. Separators and
// unknown captions do nothing.
void runMenuCommand(std::string_view item);

}  // namespace lanpo
