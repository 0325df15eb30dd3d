// Helper program of the replay tests: one of several hosts writing into one log at once.
//   field_log_writer <library path> <writer> <count>
// says it is ready with the file "ready<writer>" beside the library, waits until "go" exists there,
// then makes the calls WriterCalls(writer, count).
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "field_calls.h"

int main(int argc, char** argv) {
    if (argc != 4) {
        return 2;
    }
    const std::string library = argv[1];
    const std::filesystem::path go = std::filesystem::path(library).parent_path() / "go";
    qrv::test::LoadedLibrary loaded(library);
    if (!loaded.Complete()) {
        return 3;
    }
    std::ofstream(go.parent_path() / ("ready" + std::string(argv[2]))) << "ready";
    // Never for ever: a test that failed to say go has given up long before.
    for (int waited = 0; !std::filesystem::exists(go); ++waited) {
        if (waited > 60000) {
            return 4;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    for (const qrv::test::FieldCall& call : qrv::test::WriterCalls(std::atoi(argv[2]), std::atoi(argv[3]))) {
        qrv::test::MakeCall(loaded.exports(), call);
    }
    return 0;
}
