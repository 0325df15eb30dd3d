// Helper program of the multi-process log tests, started by them beside themselves.
//   log_writer_child write <directory> <tag> <count>
//       waits until <directory>go exists, then logs count entries "<tag> : <n>" (n = 0, 1, ...)
//       through a logger of that directory.
//   log_writer_child hold <directory>
//       takes the log's named mutex, creates <directory>holding and waits for ever, so that the
//       test can kill it while it holds the mutex.
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "log/c_lock.h"
#include "log/c_logger.h"
#include "platform/platform.h"

namespace {

void WaitForFile(const std::string& path) {
    while (!std::filesystem::exists(path)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

int Write(const std::string& directory, const std::string& tag, int count) {
    WaitForFile(directory + "go");
    qrv::C_Logger logger(directory);
    for (int n = 0; n < count; ++n) {
        logger.LogParameter(tag.c_str(), std::to_string(n).c_str());
    }
    return 0;
}

int Hold(const std::string& directory) {
    qrv::C_Lock lock;
    if (lock.GetHandle() == nullptr) {
        return 2;
    }
    qrv::platform::WaitNamedMutex(lock.GetHandle());
    std::ofstream(directory + "holding") << "holding";
    for (;;) {
        std::this_thread::sleep_for(std::chrono::seconds(1));
    }
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "write" && argc == 5) {
        return Write(argv[2], argv[3], std::atoi(argv[4]));
    }
    if (mode == "hold" && argc == 3) {
        return Hold(argv[2]);
    }
    return 1;
}
