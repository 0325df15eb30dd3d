// The help texts of qrv and of each of its commands: the one-line description, the options and
// their help as the command line declares them (options.h), and the prose around them.
#pragma once

#include <optional>
#include <string>

#include "command_line/arguments.h"

namespace qrv::tool {

// The help of the command, or of the program when there is none (or for help itself).
std::string HelpText(std::optional<Command> command);

}  // namespace qrv::tool
