#include "log/log_rotation.h"

#include <algorithm>
#include <atomic>
#include <vector>

#include "log/log_file_names.h"
#include "platform/platform.h"
#include "support/constant_initialization.h"

namespace qrv {

namespace {

constexpr std::int32_t kCurrentFile = 1;
// What last kept a rotation of this process from going through: the number of the file in the
// way (kCurrentFile for log.txt), kNoRoom for the room for the copies, or kNothing. That is looked
// at first the next time, so that a call while the rotation is blocked costs one more look per
// logging operation and not one per log file. It only orders the checks: all of them are made.
constexpr std::int32_t kNothing = 0;
constexpr std::int32_t kNoRoom = -1;
QRV_CONSTINIT std::atomic<std::int32_t> g_lastBlockage{kNothing};
QRV_CONSTINIT std::atomic<std::uint64_t> g_roomLastNeeded{0};
// What the file system takes beyond a copy's bytes for each copy (an allocation unit).
constexpr std::uint64_t kRoomAroundACopy = 4096;

class Rotation {
  public:
    Rotation(const std::string& path, std::int32_t files)
        : path_(path),
          files_(files),
          present_(static_cast<std::size_t>(files) + 1, false),
          temporary_(static_cast<std::size_t>(files) + 1) {}

    void Run() {
        if (!Permitted() || !MakeCopies()) {
            DiscardTemporaries();
            return;
        }
        // Copying may have taken a while: what was checked is checked again just before the files
        // take their new names, so that nothing that came in the way meanwhile is half rotated.
        const std::vector<bool> copied = present_;
        if (!FilesPermit() || present_ != copied || !Commit()) {
            DiscardTemporaries();
            return;
        }
        g_lastBlockage.store(kNothing, std::memory_order_relaxed);
    }

  private:
    std::string PathOf(std::int32_t n) const { return n == kCurrentFile ? path_ : LogCopyPath(path_, n); }

    // Whether the file n may go as the rotation needs: the current file is moved away, a copy is
    // replaced or deleted. Notes what it found.
    bool Check(std::int32_t n) {
        const platform::LogFileFacts facts = platform::InspectLogFile(
            PathOf(n), n == kCurrentFile ? platform::LogFileUse::Remove : platform::LogFileUse::Replace);
        const bool absent = facts.state == platform::LogFileState::Absent;
        if (facts.state == platform::LogFileState::Blocked) {
            g_lastBlockage.store(n, std::memory_order_relaxed);
            return false;
        }
        if (n == kCurrentFile && absent) {
            return false;  // another program took it away meanwhile: nothing to rotate
        }
        present_[static_cast<std::size_t>(n)] = !absent;
        if (!absent && n > kCurrentFile && n < files_) {
            roomNeeded_ += static_cast<std::uint64_t>(facts.size) + kRoomAroundACopy;
        }
        return true;
    }

    bool FilesPermit() {
        roomNeeded_ = 0;
        const std::int32_t first = g_lastBlockage.load(std::memory_order_relaxed);
        if (first >= kCurrentFile && first <= files_ && !Check(first)) {
            return false;
        }
        for (std::int32_t n = kCurrentFile; n <= files_; ++n) {
            if (n != first && !Check(n)) {
                return false;
            }
        }
        return true;
    }

    bool RoomForCopies() const {
        if (roomNeeded_ == 0) {
            return true;
        }
        if (platform::RoomBeside(path_) >= roomNeeded_) {
            return true;
        }
        g_roomLastNeeded.store(roomNeeded_, std::memory_order_relaxed);
        g_lastBlockage.store(kNoRoom, std::memory_order_relaxed);
        return false;
    }

    bool Permitted() {
        // While the room was what was missing, the room is looked at first.
        if (g_lastBlockage.load(std::memory_order_relaxed) == kNoRoom &&
            platform::RoomBeside(path_) < g_roomLastNeeded.load(std::memory_order_relaxed)) {
            return false;
        }
        return FilesPermit() && RoomForCopies();
    }

    // Copy n, as it is, under a temporary name of copy n + 1.
    bool MakeCopyOf(std::int32_t n) {
        for (int choice = 0; choice < kTemporaryNamesPerCopy; ++choice) {
            const std::string temporary = LogCopyTemporaryPath(path_, n + 1, choice);
            switch (platform::CopyToTemporary(PathOf(n), temporary)) {
                case platform::TemporaryOutcome::Made:
                    temporary_[static_cast<std::size_t>(n) + 1] = temporary;
                    return true;
                case platform::TemporaryOutcome::SourceMissing:
                    present_[static_cast<std::size_t>(n)] = false;
                    return true;
                case platform::TemporaryOutcome::NameTaken:
                    break;
                case platform::TemporaryOutcome::Failed:
                    return false;
            }
        }
        return false;
    }

    // Every copy that moves up, oldest first; the current file is not copied but moved.
    bool MakeCopies() {
        for (std::int32_t n = files_ - 1; n > kCurrentFile; --n) {
            if (present_[static_cast<std::size_t>(n)] && !MakeCopyOf(n)) {
                return false;
            }
        }
        return true;
    }

    // Oldest first, each copy takes its place, and the current file becomes copy 2 last: at every
    // moment the entries of every file have a name of their own, so that a process that ends in
    // between leaves a copy twice, never one lost. A copy whose older neighbour did not exist is
    // deleted, as that neighbour moves up as nothing.
    bool Commit() {
        for (std::int32_t n = files_; n > kCurrentFile; --n) {
            std::string& temporary = temporary_[static_cast<std::size_t>(n)];
            const std::string target = PathOf(n);
            bool done = false;
            if (n == kCurrentFile + 1) {
                done = platform::MoveReplacing(path_, target);
            } else if (temporary.empty()) {
                done = platform::RemoveRegularFile(target);
            } else {
                done = platform::MoveReplacing(temporary, target);
            }
            if (!done) {
                // Something came in the way after all checks: the files above it have moved up.
                g_lastBlockage.store(n == kCurrentFile + 1 ? kCurrentFile : n, std::memory_order_relaxed);
                return false;
            }
            temporary.clear();
        }
        return true;
    }

    void DiscardTemporaries() {
        for (std::string& temporary : temporary_) {
            if (!temporary.empty()) {
                platform::DiscardTemporary(temporary);
                temporary.clear();
            }
        }
    }

    const std::string& path_;
    const std::int32_t files_;
    std::vector<bool> present_;           // file n was there when checked
    std::vector<std::string> temporary_;  // the temporary that is to become file n, if made
    std::uint64_t roomNeeded_ = 0;
};

}  // namespace

std::int64_t MeasureLogFile(const std::string& path) {
    // Only the library's own file counts: something else in its place (a directory) must not start
    // a rotation of the copies.
    return platform::MeasureRegularFile(path);
}

void RotateLogFiles(const std::string& path, std::int32_t maxFiles, std::int32_t maxSizeThousands) {
    if (MeasureLogFile(path) / kBytesPerSizeUnit <= maxSizeThousands) {
        return;
    }
    const std::int32_t files = std::min(maxFiles, kMaxLogFileCount);
    if (files <= kCurrentFile) {
        // No copy is kept: the current file is only deleted.
        if (platform::InspectLogFile(path, platform::LogFileUse::Remove).state ==
            platform::LogFileState::Own) {
            platform::RemoveRegularFile(path);
        }
        return;
    }
    Rotation(path, files).Run();
}

}  // namespace qrv
