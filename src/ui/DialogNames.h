#pragma once
// The names of the dialogs' controls, as their definitions (DialogDefinitions.cpp), the
// handlers and the platform use them.

#include <string_view>

namespace lanpo::ui::exit_confirm {

inline constexpr std::string_view kCancelButton = "图形按钮1";
inline constexpr std::string_view kOkButton = "图形按钮确定";

}  // namespace lanpo::ui::exit_confirm

namespace lanpo::ui::about {

inline constexpr std::string_view kCloseButton = "图形按钮关闭";

}  // namespace lanpo::ui::about

namespace lanpo::ui::update_prompt {

inline constexpr std::string_view kCancelButton = "取消图形按钮";
inline constexpr std::string_view kOkButton = "确定图形按钮";

}  // namespace lanpo::ui::update_prompt
