// library/: the library loaded at run time, its exports called, and why a file cannot be loaded.
//
// The library, loaded at run time and reached through its exports by name, exactly as a
// diagnostic application does: by default the file beside the running program, or any path.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "host_platform/host_platform.h"
#include "judging/engine_kind.h"
#include "judging/frame_input.h"
#include "judging/meanings.h"
#include "platform/platform.h"
#include "qrv/qrv.h"

namespace qrv::tool {

// The library's file name on this platform ("QRV_vc80.dll", "QRV_vc80.so").
std::string LibraryFileName();

// The library beside the running program; only the file name when the program's own directory
// cannot be found (the platform's search rules then apply).
std::string DefaultLibraryPath();

class QrvLibrary {
  public:
    // Loads the library at path and resolves its four exports. On failure, null, and error says
    // why (the file cannot be loaded, or an export is missing).
    static std::unique_ptr<QrvLibrary> Load(const std::string& path, std::string& error);

    ~QrvLibrary();
    QrvLibrary(const QrvLibrary&) = delete;
    QrvLibrary& operator=(const QrvLibrary&) = delete;

    // Calls the test's export with the frame as it is (its size included) and the configuration.
    Code Judge(TestKind kind, const Frame& frame, const Configuration& configuration) const;

    // The test's export itself, for calls with any arguments (null pointers, any size).
    QrvTestFunction TestFunction(TestKind kind) const { return tests_[static_cast<int>(kind)]; }

    // The text fnGetVersion reports, or none when it returns -1.
    std::optional<std::string> Version() const;

    const std::string& Path() const { return path_; }

  private:
    explicit QrvLibrary(std::string path) : path_(std::move(path)) {}

    std::string path_;
    platform::LibraryHandle handle_ = nullptr;
    std::array<QrvTestFunction, kTestKindCount> tests_{};  // by TestKind
    QrvVersionFunction version_ = nullptr;
};

}  // namespace qrv::tool
