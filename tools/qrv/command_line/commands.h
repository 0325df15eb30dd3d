// command_line/: qrv's arguments, its help texts and exit statuses, and the run of each command.
//
// The commands of qrv, from the parsed command line to the exit status.
#pragma once

#include <istream>
#include <ostream>
#include <string_view>
#include <vector>

namespace qrv::tool {

struct Streams {
    std::istream& in;
    std::ostream& out;
    std::ostream& err;
    bool errIsTerminal;
};

// Runs the command line (the arguments after the program name) and returns the exit status.
int Execute(const std::vector<std::string_view>& arguments, Streams streams);

}  // namespace qrv::tool
