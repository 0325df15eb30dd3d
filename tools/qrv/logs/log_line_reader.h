// One line of the library's log read back: whether it is an entry ("DD/MM/YYYY hh:mm:ss - LEVEL -
// text"), and which of the entries that a call of an export writes it is.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "judging/engine_kind.h"
#include "judging/meanings.h"

namespace qrv::tool {

enum class EntryKind {
    TestCall,        // the name of a test export: a call starts
    Frame,           // "Frame : 0x00,0x0a,..."
    SizeBuffer,      // "SizeBuffer : 44"
    Parameter,       // "RefCalibration : 01", "Vehicule : P12", "ECU : KR5M"
    ReturnValue,     // "ReturnValue : 0x10": the call's code
    ParameterError,  // the export refused its arguments: the call's code is 255
    VersionCall,     // "fnGetVersion"
    VersionText,     // "Version : v2.2.0.0"
    VersionError,    // "Version Error", "Buffer Size Version Error"
    TestMessage,     // any other entry at ERROR, such as the division by zero of the compression test
    OtherEntry,      // any other entry
    Damaged,         // has the form of a call's entry, but its value is not one the library writes
    NotAnEntry,      // not an entry line at all
};

// The three texts a test export traces, in the order it traces them.
enum class ParameterName { RefCalibration, Vehicule, ECU };

// The largest frame of any test: a frame entry lists at most this many bytes.
inline constexpr std::size_t kLargestFrame = 80;

struct LogLineEntry {
    EntryKind kind = EntryKind::NotAnEntry;
    std::string_view time;                            // "05/04/2017 09:03:07", as written
    std::string_view level;                           // "INFO_LOG_LEVEL"
    std::string_view text;                            // the entry text
    TestKind test = TestKind::Compression;            // TestCall, ParameterError
    ParameterName parameter = ParameterName::ECU;     // Parameter
    std::string_view value;                           // Parameter, VersionText: as written
    std::int32_t size = 0;                            // SizeBuffer
    Code code = 0;                                    // ReturnValue
    std::array<std::uint8_t, kLargestFrame> frame{};  // Frame: its bytes
    std::size_t frameCount = 0;
    // Damaged: the entry whose form it has (Frame, SizeBuffer or ReturnValue); its value is lost.
    EntryKind damagedForm = EntryKind::NotAnEntry;
};

// Reads one line, without its line end ("\r\n", or "\n" alone).
LogLineEntry ReadLogLine(std::string_view line);

// "RefCalibration", "Vehicule", "ECU".
std::string_view ParameterLabel(ParameterName name);

}  // namespace qrv::tool
