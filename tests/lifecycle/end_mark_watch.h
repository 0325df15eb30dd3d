// Windows: the test's side of the lifecycle host's end mark (qrv_end_mark.dll), a named event of
// the test's own that the host's process sets once the library's unload step at its end has
// returned.
#pragma once

#include <string>

namespace qrv::test {

class EndMarkWatch {
  public:
    EndMarkWatch();
    ~EndMarkWatch();
    EndMarkWatch(const EndMarkWatch&) = delete;
    EndMarkWatch& operator=(const EndMarkWatch&) = delete;

    // The event's name, for the host's command line.
    const std::string& Name() const { return name_; }
    // True once a process has set the mark; clears it for the next process.
    bool TakeMark();

  private:
    std::string name_;
    void* event_;
};

}  // namespace qrv::test
