// Another program in the way of the log's named mutex "ConcurrentAccessMutex", for as long as the
// object lives. Windows: an event of that name in the session, so that no mutex of the name can
// be made. POSIX: the lock file, planted and owned by another user (the user nobody) in the
// runtime directory that $XDG_RUNTIME_DIR then names, a private directory of the test's own, so
// that no other test's mutex is squatted.
#pragma once

#include <filesystem>
#include <string>

namespace qrv::test {

class MutexSquatter {
  public:
    explicit MutexSquatter(const std::filesystem::path& scratch);
    ~MutexSquatter();
    MutexSquatter(const MutexSquatter&) = delete;
    MutexSquatter& operator=(const MutexSquatter&) = delete;

    // Empty while the name is squatted; else why it could not be.
    const std::string& Problem() const { return problem_; }
    // True when what squats the name is as it was made (the library neither took nor changed it).
    bool Untouched() const;

  private:
    std::string problem_;
    std::filesystem::path lockFile_;
    void* event_ = nullptr;
};

}  // namespace qrv::test
