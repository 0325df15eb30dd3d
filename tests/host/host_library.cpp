/*
 * Keeps one installed copy of the library in its own directory and hands out its exports and log
 * lines. The constructor places the files, Load creates the LoadedLibrary that the lookups depend
 * on, and Unload drops it, after which the same copy can be loaded again.
 */
#include "host_library.h"

#include <gtest/gtest.h>

#include <fstream>

#include "log_lines.h"
#include "masked_log_lines.h"

namespace qrv::test {

LibraryCopy::LibraryCopy(const std::string& logLevel) {
    InstallLibraryCopy(directory_.Path(), {});
    if (!logLevel.empty()) {
        WriteIni(logLevel);
    }
}

LibraryCopy::~LibraryCopy() {
    Unload();
}

void LibraryCopy::WriteIni(const std::string& logLevel) const {
    std::ofstream(directory_ / "QRV_vc80.ini", std::ios::binary | std::ios::trunc)
        << IniText(logLevel, 3, 1000);
}

bool LibraryCopy::Load() {
    library_ = std::make_unique<LoadedLibrary>(LibraryFile().string());
    EXPECT_TRUE(library_->Complete()) << library_->error();
    if (!library_->Complete()) {
        // Drops the incomplete library, so IsLoaded is false after a failed Load.
        library_.reset();
        return false;
    }
    return true;
}

void LibraryCopy::Unload() {
    library_.reset();
}

const Exports& LibraryCopy::ByName() const {
    static const Exports none;
    return library_ != nullptr ? library_->exports() : none;
}

Exports LibraryCopy::ByOrdinal() const {
    return library_ != nullptr ? library_->ByOrdinal() : Exports{};
}

std::vector<std::string> LibraryCopy::LogLines() const {
    return MaskedLogLines(ReadWholeFile(LogFile()));
}

}  // namespace qrv::test
