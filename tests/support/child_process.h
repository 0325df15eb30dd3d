// Child processes for tests that need several processes at once: started without a shell, waited
// for, or killed (as a crash or a task manager would end them).
#pragma once

#include <string>
#include <vector>

namespace qrv::test {

class ChildProcess {
  public:
    // Starts program with arguments; Started() tells whether that worked.
    ChildProcess(const std::string& program, const std::vector<std::string>& arguments);
    // A child still running is killed and waited for.
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool Started() const;
    // Waits for the end of the child; its exit status, or -1 when it did not exit normally.
    int Wait();
    // Waits at most that long for the end of the child; true when it ended (Wait then gives its
    // status at once), false when it still runs.
    bool EndsWithin(int milliseconds);
    // Ends the child at once, without giving it any chance to clean up, and waits for it.
    void Kill();

  private:
    struct Handle;
    Handle* handle_;
};

// The path of a program built beside the running test executable ("name" or "name.exe").
std::string SiblingProgram(const std::string& name);

}  // namespace qrv::test
