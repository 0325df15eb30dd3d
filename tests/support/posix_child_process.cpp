/*
 * Starts a program with posix_spawn and collects its exit status with waitpid. The running flag
 * means started and not yet reaped: Wait and EndsWithin clear it once waitpid has delivered the
 * child, after which the process id is neither waited for nor signalled again. The destructor
 * kills and reaps a child that is still running.
 */
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "child_process.h"
#include "test_paths.h"

extern char** environ;

namespace qrv::test {

struct ChildProcess::Handle {
    pid_t pid = -1;
    bool running = false;
    int status = -1;
};

ChildProcess::ChildProcess(const std::string& program, const std::vector<std::string>& arguments)
    : handle_(new Handle) {
    std::vector<std::string> texts{program};
    texts.insert(texts.end(), arguments.begin(), arguments.end());
    // The pointers refer into texts, so they are taken only after texts has its final size;
    // growing it later could move the strings.
    std::vector<char*> argv;
    for (std::string& text : texts) {
        argv.push_back(text.data());
    }
    argv.push_back(nullptr);
    handle_->running =
        posix_spawn(&handle_->pid, program.c_str(), nullptr, nullptr, argv.data(), environ) == 0;
}

ChildProcess::~ChildProcess() {
    if (handle_->running) {
        Kill();
    }
    delete handle_;
}

bool ChildProcess::Started() const {
    return handle_->pid > 0;
}

int ChildProcess::Wait() {
    if (handle_->running) {
        int status = 0;
        while (waitpid(handle_->pid, &status, 0) < 0) {
        }
        handle_->running = false;
        // A child ended by a signal has no exit code and is reported as -1.
        handle_->status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    return handle_->status;
}

bool ChildProcess::EndsWithin(int milliseconds) {
    constexpr int kPollMilliseconds = 10;
    for (int waited = 0; handle_->running; waited += kPollMilliseconds) {
        int status = 0;
        if (waitpid(handle_->pid, &status, WNOHANG) == handle_->pid) {
            handle_->running = false;
            handle_->status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        } else if (waited >= milliseconds) {
            // The child is polled before the limit is tested, so a limit of 0 still polls once.
            // With 25 the polls come at 0, 10, 20 and 30, and the child is left running.
            return false;
        } else {
            usleep(kPollMilliseconds * 1000);
        }
    }
    return true;
}

void ChildProcess::Kill() {
    if (handle_->running) {
        kill(handle_->pid, SIGKILL);
        // A killed child stays a zombie until it is waited for.
        Wait();
    }
}

std::string SiblingProgram(const std::string& name) {
    return ExecutableDirectory() + name;
}

}  // namespace qrv::test
