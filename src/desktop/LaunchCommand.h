#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace lanpo::desktop {

// What a start of the program asks of the client: the desktop entry's actions. A start
// without one asks to see the client, as 打开音乐盒 does.
enum class LaunchCommand { Show, Update, About, Exit };

// One fixed table gives each command its option on the command line ("--about") and its
// word in the request to the running client ("about"); nothing else is ever taken.
std::string_view optionOf(LaunchCommand command);
std::string_view requestWordOf(LaunchCommand command);
std::optional<LaunchCommand> commandOfOption(std::string_view option);
std::optional<LaunchCommand> commandOfRequestWord(std::string_view word);
std::size_t longestRequestWord();

}  // namespace lanpo::desktop
