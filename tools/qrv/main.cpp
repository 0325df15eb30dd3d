// qrv: the reference host of the QRV library. It loads the library at run time, as a diagnostic
// application does, and judges, explains and batch-judges frames through it.
#include <exception>
#include <iostream>
#include <string_view>
#include <vector>

#include "command_line/commands.h"
#include "command_line/exit_status.h"
#include "host_platform/host_platform.h"

int main(int argc, char** argv) {
    try {
        const std::vector<std::string_view> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
        return qrv::tool::Execute(arguments, {std::cin, std::cout, std::cerr, qrv::platform::IsTerminal(2)});
    } catch (const std::exception& error) {
        std::cerr << "qrv: internal error: " << error.what() << "\n";
    } catch (...) {
        std::cerr << "qrv: internal error\n";
    }
    return qrv::tool::kExitInternalError;
}
