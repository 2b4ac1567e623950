#pragma once

#include <map>
#include <span>
#include <string>
#include <string_view>

#include "desktop/LaunchCommand.h"

namespace lanpo::desktop {

// How the program names itself and its commands on the command line.
struct ProgramNames {
    std::string_view command;  // "lanpo-musicbox"
    std::string_view title;    // "澜珀音乐盒2012"
    std::string_view version;
    // Each command by the caption of the menu item it stands for.
    std::map<LaunchCommand, std::string> captions;
};

// What the command line asks for. The client reads its own options only: each argument is
// looked up in a fixed table and used for nothing else (Qt is given none of them).
struct CommandLine {
    enum class Kind {
        Run,      // start, or hand `command` to the client already running
        Help,     // print `text` on stdout and end with `exitCode`, starting nothing
        Version,  // likewise
        Refused,  // print `text` on stderr and end with `exitCode`, starting nothing
    };

    Kind kind = Kind::Run;
    LaunchCommand command = LaunchCommand::Show;
    std::string text;
    int exitCode = 0;
};

// `arguments` without the program's own name.
CommandLine parseCommandLine(std::span<const std::string_view> arguments,
                             const ProgramNames& names);

// The argument as it may be shown in a message: bytes that are no printable text
// (terminal controls, broken UTF-8 included) as \xNN, and no longer than a line.
std::string printableArgument(std::string_view argument);

}  // namespace lanpo::desktop
