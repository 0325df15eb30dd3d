/*
 * Entry times are pinned through a hook that takes a plain function, so the time itself sits in a
 * variable shared by all FixedLocalTime objects. They do not nest: the latest one sets the time,
 * and the first to be destroyed clears the hook for all. LogDirectory works on plain files, and
 * WriteIni has to come before MakeLogger for its settings to count.
 */
#include "log_test_support.h"

#include <fstream>
#include <system_error>

#include "library_copy.h"
#include "log_lines.h"

namespace qrv::test {

namespace {

platform::LocalTime g_fixedTime;

platform::LocalTime FixedTime() {
    return g_fixedTime;
}

constexpr platform::LocalTime kFifthOfApril2017{5, 4, 2017, 9, 3, 7};

}  // namespace

FixedLocalTime::FixedLocalTime() : FixedLocalTime(kFifthOfApril2017) {}

FixedLocalTime::FixedLocalTime(const platform::LocalTime& time) {
    // Stored before the hook is set, so that no entry gets an earlier object's time.
    g_fixedTime = time;
    SetLocalTimeSourceForTesting(&FixedTime);
}

FixedLocalTime::~FixedLocalTime() {
    SetLocalTimeSourceForTesting(nullptr);
}

void LogDirectory::WriteIni(const std::string& logLevel, int maxNbLogfiles, int maxLogfileSize) const {
    Write("QRV_vc80.ini", IniText(logLevel, maxNbLogfiles, maxLogfileSize));
}

std::unique_ptr<C_Logger> LogDirectory::MakeLogger() const {
    return std::make_unique<C_Logger>(WithSeparator());
}

std::string LogDirectory::Read(const std::string& name) const {
    return ReadWholeFile(directory_ / name);
}

bool LogDirectory::Exists(const std::string& name) const {
    // With an error_code, a failed lookup gives false instead of throwing.
    std::error_code error;
    return std::filesystem::exists(directory_ / name, error);
}

// Replaces the whole file; binary mode keeps "\r\n" and "\n" as given on every platform.
void LogDirectory::Write(const std::string& name, const std::string& content) const {
    std::ofstream(directory_ / name, std::ios::binary) << content;
}

}  // namespace qrv::test
