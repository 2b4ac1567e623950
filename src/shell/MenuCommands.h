#pragma once

#include <string_view>

namespace lanpo::shell {

// The commands of MainWindow's menu 鼠标菜单, by the chosen item's caption. Separators and
// unknown captions do nothing.
void runMenuCommand(std::string_view item);

// 打开音乐盒: restores a minimised MainWindow, shows it and brings it to the front.
void openMainWindow();

}  // namespace lanpo::shell
