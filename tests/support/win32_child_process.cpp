#include <windows.h>

#include <cstdio>

#include "child_process.h"
#include "test_paths.h"

namespace qrv::test {

namespace {

// One argument quoted as the C runtime of the child splits its command line: backslashes are
// literal except before a quote, where they and the quote are escaped.
std::string QuoteArgument(const std::string& argument) {
    std::string quoted = "\"";
    std::size_t backslashes = 0;
    for (const char c : argument) {
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        quoted.append(c == '"' ? 2 * backslashes + 1 : backslashes, '\\');
        backslashes = 0;
        quoted += c;
    }
    quoted.append(2 * backslashes, '\\');
    return quoted + "\"";
}

}  // namespace

struct ChildProcess::Handle {
    PROCESS_INFORMATION process{};
    bool running = false;
    int status = -1;
};

ChildProcess::ChildProcess(const std::string& program, const std::vector<std::string>& arguments)
    : handle_(new Handle) {
    std::string commandLine = QuoteArgument(program);
    for (const std::string& argument : arguments) {
        commandLine += " " + QuoteArgument(argument);
    }
    // Wine, with many programs starting at once, now and then fails to start one (after some
    // seconds, as if the program never answered); a later try starts it.
    constexpr int kTries = 3;
    for (int attempt = 1; attempt <= kTries && !handle_->running; ++attempt) {
        STARTUPINFOA startup{};
        startup.cb = sizeof startup;
        handle_->running = CreateProcessA(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0,
                                          nullptr, nullptr, &startup, &handle_->process) != 0;
        if (!handle_->running) {
            std::fprintf(stderr, "%s did not start (error %lu, try %d of %d)\n", program.c_str(),
                         GetLastError(), attempt, kTries);
        }
    }
}

ChildProcess::~ChildProcess() {
    if (handle_->running) {
        Kill();
    }
    delete handle_;
}

bool ChildProcess::Started() const {
    return handle_->process.hProcess != nullptr;
}

int ChildProcess::Wait() {
    if (handle_->running) {
        WaitForSingleObject(handle_->process.hProcess, INFINITE);
        DWORD code = 0;
        handle_->status = GetExitCodeProcess(handle_->process.hProcess, &code) ? static_cast<int>(code) : -1;
        CloseHandle(handle_->process.hThread);
        CloseHandle(handle_->process.hProcess);
        handle_->running = false;
    }
    return handle_->status;
}

std::optional<int> ChildProcess::WaitAtMost(std::chrono::milliseconds timeout) {
    if (handle_->running &&
        WaitForSingleObject(handle_->process.hProcess, static_cast<DWORD>(timeout.count())) == WAIT_TIMEOUT) {
        Kill();
        return std::nullopt;
    }
    return Wait();
}

void ChildProcess::Kill() {
    if (handle_->running) {
        TerminateProcess(handle_->process.hProcess, 9);
        Wait();
        handle_->status = -1;
    }
}

std::string SiblingProgram(const std::string& name) {
    return ExecutableDirectory() + name + ".exe";
}

}  // namespace qrv::test
