// Another program in the way of the log's named mutex "ConcurrentAccessMutex", for as long as the
// object lives. Windows: an event of that name in the session, so that no mutex of the name can
// be made. POSIX: the lock file, planted and owned by another user (the user nobody) in both of
// its places: /tmp, which is then a /tmp of the test process's own (so that no other process's
// mutex is squatted; make temporary directories after the squatter), and the private runtime
// directory that $XDG_RUNTIME_DIR then names.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace qrv::test {

class MutexSquatter {
  public:
    MutexSquatter();
    ~MutexSquatter();
    MutexSquatter(const MutexSquatter&) = delete;
    MutexSquatter& operator=(const MutexSquatter&) = delete;

    // Empty while the name is squatted; else why it could not be.
    const std::string& Problem() const { return problem_; }
    // True when what squats the name is as it was made (the library neither took nor changed it).
    bool Untouched() const;

  private:
    struct Places;
    std::string problem_;
    std::unique_ptr<Places> places_;
    std::vector<std::filesystem::path> lockFiles_;
    void* event_ = nullptr;
};

}  // namespace qrv::test
