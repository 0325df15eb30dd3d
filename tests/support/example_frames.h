// The example frames of examples/frames/, as the tests see them: compiled in when the tests are
// built (example_frames.cmake), so that no test program reads the source tree.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qrv::test {

struct ExampleFrame {
    std::string file;  // "comp-17-cylinder1-low.hex"
    std::string test;  // qrv's name of the test: "comp"
    int code;          // what the test gives with KR5M P12 01; -1 for a frame it refuses
    std::vector<std::uint8_t> bytes;
};

// Every example frame, in the order of the file names.
const std::vector<ExampleFrame>& ExampleFrames();

}  // namespace qrv::test
