/*
 * Turns the program's arguments into one CommandLine. A help or version argument answers at once.
 * An unknown option, or a second command, is refused with usage exit 2. Otherwise the single
 * command found is kept for the run, or Show when there is none. Refusals quote the offending
 * arguments through printableArgument, which escapes bytes that are not text and cuts long
 * arguments short.
 */
#include "desktop/CommandLine.h"

#include <algorithm>
#include <optional>

namespace lanpo::desktop {

namespace {

// A usage error, as getopt's programs end on one.
constexpr int kUsageExit = 2;
// Compared before each piece is appended, so the result can exceed this by one escape or one UTF-8
// sequence (up to four bytes) before the ellipsis is added.
constexpr std::size_t kShownArgumentBytes = 60;

std::string helpText(const ProgramNames& names) {
    std::string text = "用法：" + std::string(names.command) + " [命令]\n" +
                       std::string(names.title) +
                       "。已有音乐盒在运行时，命令交给它去做；否则先启动音乐盒，再做命令。\n\n"
                       "命令：\n";
    const auto line = [&text](std::string_view option, std::string_view meaning) {
        text += "  " + std::string(option);
        // Pads the option out to a 12-column field, with at least one space for options of 11
        // bytes or more. For example, --version has 9 bytes and gets 3 spaces.
        text.append(12 - std::min<std::size_t>(option.size(), 11), ' ');
        text += std::string(meaning) + "\n";
    };
    for (const auto& [command, caption] : names.captions) line(optionOf(command), caption);
    line("--help", "显示本帮助");
    line("--version", "显示版本");
    return text;
}

CommandLine refused(const ProgramNames& names, const std::string& what) {
    return {.kind = CommandLine::Kind::Refused,
            .text = std::string(names.command) + "：" + what + "\n用“" +
                    std::string(names.command) + " --help”查看可用的命令。\n",
            .exitCode = kUsageExit};
}

std::string quoted(std::string_view argument) { return "“" + printableArgument(argument) + "”"; }

}  // namespace

std::string printableArgument(std::string_view argument) {
    static constexpr std::string_view kHex = "0123456789ABCDEF";
    std::string shown;
    const auto escape = [&shown](unsigned char byte) {
        shown += "\\x";
        shown += kHex[byte >> 4];
        shown += kHex[byte & 0xF];
    };
    std::size_t i = 0;
    while (i < argument.size() && shown.size() < kShownArgumentBytes) {
        const auto byte = static_cast<unsigned char>(argument[i]);
        // The length of a well-formed UTF-8 sequence starting here, or 0.
        std::size_t length = 0;
        if (byte >= 0x20 && byte < 0x7F) {
            length = 1;
        } else if (byte >= 0xC2 && byte <= 0xF4) {
            // Lead bytes C2..DF start two-byte sequences, E0..EF three-byte and F0..F4 four-byte.
            // Every following byte must have the form 10xxxxxx. Otherwise only the lead byte is
            // escaped, and scanning resumes at the next byte.
            const std::size_t want = byte < 0xE0 ? 2 : byte < 0xF0 ? 3 : 4;
            const bool whole =
                i + want <= argument.size() &&
                std::all_of(argument.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                            argument.begin() + static_cast<std::ptrdiff_t>(i + want),
                            [](char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; });
            if (whole) length = want;
        }
        if (length == 0) {
            escape(byte);
            ++i;
        } else {
            shown.append(argument.substr(i, length));
            i += length;
        }
    }
    if (i < argument.size()) shown += "…";
    return shown;
}

CommandLine parseCommandLine(std::span<const std::string_view> arguments,
                             const ProgramNames& names) {
    CommandLine result;
    std::optional<std::string_view> given;
    for (const std::string_view argument : arguments) {
        // Arguments are handled in order, so "x --help" is refused at x before help is seen, while
        // "--help x" prints help.
        if (argument == "--help" || argument == "-h") {
            return {.kind = CommandLine::Kind::Help, .text = helpText(names)};
        }
        if (argument == "--version") {
            return {.kind = CommandLine::Kind::Version,
                    .text = std::string(names.title) + " " + std::string(names.version) + "\n"};
        }
        const std::optional<LaunchCommand> command = commandOfOption(argument);
        if (!command) return refused(names, "不认识的参数" + quoted(argument) + "。");
        if (given) {
            return refused(names, "一次只能给一个命令，" + quoted(*given) + "之后又有" +
                                      quoted(argument) + "。");
        }
        given = argument;
        result.command = *command;
    }
    return result;
}

}  // namespace lanpo::desktop
