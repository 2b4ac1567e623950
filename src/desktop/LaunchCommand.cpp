/*
 * Each launch command's option and request word are held in one table; lookups search it by
 * command, by option or by request word, so adding a row makes a command known both ways.
 */
#include "desktop/LaunchCommand.h"

#include <algorithm>
#include <array>

namespace lanpo::desktop {

namespace {

struct Names {
    LaunchCommand command;
    std::string_view option;
    // "raise" is what a plain start has always asked, so a client of an earlier version
    // still answers it.
    std::string_view requestWord;
};

constexpr std::array kNames = {
    Names{LaunchCommand::Show, "--show", "raise"},
    Names{LaunchCommand::Update, "--update", "update"},
    Names{LaunchCommand::About, "--about", "about"},
    Names{LaunchCommand::Exit, "--quit", "quit"},
};

// Dereferences the search result unchecked; this holds because the table has a row for each of the
// four enumerators.
const Names& namesOf(LaunchCommand command) {
    return *std::ranges::find(kNames, command, &Names::command);
}

// `field` picks the column to match, so one search serves options and request words alike; a value
// in no row gives nothing.
std::optional<LaunchCommand> find(std::string_view Names::*field, std::string_view value) {
    const auto* found = std::ranges::find(kNames, value, field);
    if (found == kNames.end()) return std::nullopt;
    return found->command;
}

}  // namespace

std::string_view optionOf(LaunchCommand command) { return namesOf(command).option; }

std::string_view requestWordOf(LaunchCommand command) { return namesOf(command).requestWord; }

std::optional<LaunchCommand> commandOfOption(std::string_view option) {
    return find(&Names::option, option);
}

std::optional<LaunchCommand> commandOfRequestWord(std::string_view word) {
    return find(&Names::requestWord, word);
}

// With the table as it stands this is 6, for "update"; SingleInstance uses it to bound how much of
// a request it peeks at.
std::size_t longestRequestWord() {
    return std::ranges::max(kNames, {}, [](const Names& n) { return n.requestWord.size(); })
        .requestWord.size();
}

}  // namespace lanpo::desktop
