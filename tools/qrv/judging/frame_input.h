// Where a frame comes from on the command line, and reading it: hex text (from the command line,
// a text file or standard input) or a binary file of the raw bytes.
#pragma once

#include <cstdint>
#include <istream>
#include <string>
#include <string_view>
#include <vector>

#include "judging/engine_kind.h"

namespace qrv::tool {

using Frame = std::vector<std::uint8_t>;

struct FrameSource {
    enum class Kind {
        None,           // not given
        HexText,        // --hex TEXT
        BinaryFile,     // --file PATH: the raw bytes
        HexFile,        // --hex-file PATH: hex text
        StandardInput,  // -: hex text
    };
    Kind kind = Kind::None;
    std::string value;  // the text or the path
};

struct FrameReading {
    Frame bytes;
    std::string error;  // empty on success; otherwise names the source and what was expected
};

// Hex text: bytes as pairs of hex digits, with or without "0x", separated by blanks, commas or
// nothing ("00 00 03 e8", "0x00,0x00,0x03,0xe8", "000003e8"); "0x" followed by a single digit is
// one byte. "#" starts a comment up to the end of the line. The error names the offending token.
FrameReading ParseHexText(std::string_view text);

// Reads the frame of source; standardInput serves "-".
FrameReading ReadFrame(const FrameSource& source, std::istream& standardInput);

// How messages name the source: "--hex", "--file frame.bin", "standard input".
std::string SourceLabel(const FrameSource& source);

// Empty when the frame has the test's size; otherwise what is wrong, such as "43 bytes given, the
// compression frame has 44".
std::string FrameLengthProblem(const Frame& frame, TestKind kind);

// The same, naming the source ("--hex: 43 bytes given, ..."), with a hint when a binary file
// holds hex text.
std::string CheckFrameLength(const FrameSource& source, const Frame& frame, TestKind kind);

}  // namespace qrv::tool
