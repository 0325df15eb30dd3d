// Helper program of the replay tests: one of two hosts writing into one log at once.
//   field_log_writer <library path> <writer 0 or 1> <count>
// says it is ready with the file "ready<writer>" beside the library, waits until "go" exists there,
// makes the first of the calls WriterCalls(writer, count), says so with "started<writer>", and
// makes the others once the other writer has started too: so that the two write at the same time
// however the system schedules their starts.
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "field_calls.h"

namespace {

namespace fs = std::filesystem;

// Waits until the file exists; false after a minute (a test that failed has given up long before).
bool AwaitFile(const fs::path& file) {
    for (int waited = 0; !fs::exists(file); ++waited) {
        if (waited > 60000) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        return 2;
    }
    const std::string library = argv[1];
    const std::string writer = argv[2];
    const fs::path directory = fs::path(library).parent_path();
    qrv::test::LoadedLibrary loaded(library);
    if (!loaded.Complete()) {
        return 3;
    }
    std::ofstream(directory / ("ready" + writer)) << "ready";
    if (!AwaitFile(directory / "go")) {
        return 4;
    }
    const std::vector<qrv::test::FieldCall> calls =
        qrv::test::WriterCalls(std::atoi(argv[2]), std::atoi(argv[3]));
    for (std::size_t i = 0; i < calls.size(); ++i) {
        qrv::test::MakeCall(loaded.exports(), calls[i]);
        if (i == 0) {
            std::ofstream(directory / ("started" + writer)) << "started";
            if (!AwaitFile(directory / (writer == "0" ? "started1" : "started0"))) {
                return 4;
            }
        }
    }
    return 0;
}
