/*
 * Reads the files one after another and passes every line through ReadLogLine to one
 * CallAssembler, which puts the calls together, while LineSorter keeps the counts. For each file
 * StartFile must come before its lines and Finish after the last file, since Take writes to the
 * newest reading and INFO flag. The calls reach the log only in Finish, so a failed read leaves it
 * without calls.
 */
#include "logs/replay_log.h"

#include <algorithm>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "log/log_levels.h"
#include "logs/call_assembler.h"
#include "logs/log_line_reader.h"
#include "outputs/text_forms.h"

namespace qrv::tool {

namespace {

constexpr std::string_view kInfoLevelName = GetLevelName(kInfoLevel);

// Hands the lines of the files to the assembler and counts the rest.
class LineSorter {
  public:
    LineSorter(ReplayLog& log, ProgressLine& progress) : log_(log), progress_(progress) {}

    // A call takes some 400 bytes of the log at INFO.
    void ExpectBytes(std::uintmax_t bytes) {
        // The estimate only sizes the reservation: 4,000,000 bytes reserve room for 10,000 calls,
        // and the cap is reached at 4,000,000,000 bytes.
        constexpr std::uintmax_t kBytesPerCall = 400;
        constexpr std::uintmax_t kMostReserved = 10000000;
        assembler_.Reserve(static_cast<std::size_t>(std::min(bytes / kBytesPerCall, kMostReserved)));
    }

    void StartFile(std::size_t file) {
        file_ = file;
        // The assembler's chain goes on across files that continue one another and is ended before
        // a file that does not.
        if (!log_.files[file].continuesPrevious) {
            assembler_.EndChain();
        }
        // Both lists grow by one here, so that back() in Take is the current file and the index of
        // each is the file's number.
        atInfo_.push_back(false);
        log_.readings.emplace_back();
    }

    void Take(std::string_view line, std::size_t number, bool terminated) {
        progress_.Update(static_cast<long>(++log_.counts.lines), "lines read");
        ++log_.readings.back().lines;
        // The library ends every entry with a line end: a last line without one was cut short.
        const LogLineEntry entry = terminated ? ReadLogLine(line) : LogLineEntry{};
        if (entry.level == kInfoLevelName) {
            atInfo_.back() = true;
        }
        // Lines that are not entries go to the assembler too, each with its file and line number
        // as its place.
        assembler_.Read(entry, {file_, number});
        switch (entry.kind) {
            case EntryKind::NotAnEntry:
            case EntryKind::Damaged:
                ++log_.counts.notEntries;
                ++log_.readings.back().notEntries;
                break;
            case EntryKind::TestCall:
            case EntryKind::Frame:
            case EntryKind::SizeBuffer:
            case EntryKind::Parameter:
            case EntryKind::ReturnValue:
            case EntryKind::ParameterError:
                break;
            case EntryKind::VersionCall:
                ++log_.counts.versionCalls;
                break;
            case EntryKind::VersionText:
                // Made valid UTF-8 before the comparison, so that texts which become equal are
                // listed once.
                NoteVersion(ValidUtf8(entry.value));
                break;
            case EntryKind::TestMessage:
                ++log_.counts.testMessages;
                break;
            case EntryKind::VersionError:
            case EntryKind::OtherEntry:
                ++log_.counts.otherEntries;
                break;
        }
    }

    void Finish() {
        // The flags are complete only after the last line, because an INFO entry may stand
        // anywhere in its file.
        log_.calls = assembler_.TakeCalls(atInfo_);
        log_.counts.strayEntries = assembler_.StrayEntries();
        log_.assemblyWork = assembler_.Work();
    }

  private:
    void NoteVersion(std::string version) {
        if (std::find(log_.versions.begin(), log_.versions.end(), version) == log_.versions.end()) {
            log_.versions.push_back(std::move(version));
        }
    }

    ReplayLog& log_;
    ProgressLine& progress_;
    CallAssembler assembler_;
    std::size_t file_ = 0;
    // Per file: whether it holds any entry at INFO, that is whether it was written at INFO or above.
    std::vector<bool> atInfo_;
};

}  // namespace

bool ReadReplayLog(LogFiles files, ReplayLog& log, std::string& error, ProgressLine& progress) {
    log = ReplayLog{};
    log.files = std::move(files.files);
    log.missing = std::move(files.missing);
    LineSorter sorter(log, progress);
    std::uintmax_t bytes = 0;
    for (const LogFile& file : log.files) {
        // A size that cannot be had counts as 0 and is no error here; ReadLogLines decides whether
        // the file can be read.
        std::error_code unknown;
        const std::uintmax_t size = std::filesystem::file_size(file.path, unknown);
        bytes += unknown ? 0 : size;
    }
    sorter.ExpectBytes(bytes);
    for (std::size_t file = 0; file < log.files.size(); ++file) {
        sorter.StartFile(file);
        LogFileForm form;
        const bool read = ReadLogLines(
            log.files[file].path,
            [&](std::string_view line, std::size_t number, bool terminated) {
                sorter.Take(line, number, terminated);
            },
            form);
        // Stored before the result is looked at, so the form is kept for a file that fails as
        // well.
        log.readings[file].form = form;
        if (!read) {
            error = log.files[file].path + ": cannot be read";
            return false;
        }
    }
    sorter.Finish();
    return true;
}

}  // namespace qrv::tool
