// The help texts of qrv and of each of its commands.
#pragma once

#include <optional>
#include <string_view>

#include "command_line/arguments.h"

namespace qrv::tool {

// The help of the command, or of the program when there is none.
std::string_view HelpText(std::optional<Command> command);

}  // namespace qrv::tool
