#include "shell/MenuCommands.h"

namespace lanpo {

void runMenuCommand(std::string_view /*item*/) {}

}  // namespace lanpo
