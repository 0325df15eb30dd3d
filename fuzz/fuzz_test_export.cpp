// Fuzzes the test exports, every one of the engine's list, with arbitrary frames, sizes, texts and
// null pointers, everything traced to the log. The input names its test (fuzz_input.h); a name
// of no test picks one by the name's bytes, so that every input calls some export. The frame lies
// in a buffer of exactly the bytes a truthful caller must provide for its size (no more), so any
// read beyond them is caught; the result must be the no-verdict code or one of the test's codes,
// and a verdict only for a call of the test's frame size without null pointers.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine_tests/engine_test_list.h"
#include "engine_tests/engine_tests.h"
#include "fuzz_input.h"
#include "library_ini.h"
#include "qrv/qrv.h"

namespace {

#define QRV_EXPORT_OF(Class, Export, Ordinal) &::Export,
constexpr QrvTestFunction kTestFunctions[] = {QRV_ENGINE_TESTS(QRV_EXPORT_OF)};
#undef QRV_EXPORT_OF

// The test the input names, or one picked by the name's bytes.
std::size_t TestOf(const std::string& name) {
    std::size_t sum = 0;
    for (std::size_t i = 0; i < qrv::kEngineTestCount; ++i) {
        if (qrv::kEngineTestDescriptions[i]->commandName == name) {
            return i;
        }
    }
    for (const char c : name) {
        sum += static_cast<unsigned char>(c);
    }
    return sum % qrv::kEngineTestCount;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    qrv::fuzz::WriteIniBesideLibrary();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const qrv::fuzz::ExportCall call = qrv::fuzz::ReadExportCall(data, size);
    const std::size_t test = TestOf(call.test);
    const qrv::EngineTestDescription& described = *qrv::kEngineTestDescriptions[test];
    const std::int32_t frameSize = described.frameSize.value;

    // A caller that claims a size must hold that many bytes, up to the frame size: beyond it the
    // library reads nothing.
    std::vector<std::uint8_t> frame = call.frame;
    if (call.claimedSize) {
        const std::int64_t readable = call.size < 0 ? 0 : std::min<std::int64_t>(call.size, frameSize);
        frame.resize(static_cast<std::size_t>(readable));
    }
    // An exact-size heap copy, so that the sanitizer sees one byte too many.
    auto* bytes = new std::uint8_t[frame.size() + (frame.empty() ? 1 : 0)];
    std::copy(frame.begin(), frame.end(), bytes);
    int reserved = 0;

    const QrvResultCode code = kTestFunctions[test](call.nullFrame ? nullptr : bytes, call.size,
                                                    call.nullReserved ? nullptr : &reserved,
                                                    call.nullText[0] ? nullptr : call.texts[0].c_str(),
                                                    call.nullText[1] ? nullptr : call.texts[1].c_str(),
                                                    call.nullText[2] ? nullptr : call.texts[2].c_str());
    delete[] bytes;

    const bool codeOfTheTest = std::any_of(described.codes.begin(), described.codes.end(),
                                           [&](const qrv::CodeDescription& c) { return c.value == code; });
    if (code != QRV_NO_VERDICT && !codeOfTheTest) {
        std::abort();
    }
    if (code != QRV_NO_VERDICT && (call.size != frameSize || call.nullFrame || call.nullReserved ||
                                   call.nullText[0] || call.nullText[1] || call.nullText[2])) {
        std::abort();
    }
    return 0;
}
