// Fuzzes one test export (chosen at build time by QRV_FUZZ_EXPORT and QRV_FUZZ_FRAME_SIZE) with
// arbitrary frames, sizes, texts and null pointers, everything traced to the log. The frame lies
// in a buffer of exactly the bytes a truthful caller must provide for its size (no more), so any
// read beyond them is caught; the result must be the no-verdict code or one of the test's codes.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "fuzz_input.h"
#include "library_ini.h"
#include "qrv/qrv.h"

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    qrv::fuzz::WriteIniBesideLibrary();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const qrv::fuzz::ExportCall call = qrv::fuzz::ReadExportCall(data, size);

    // A caller that claims a size must hold that many bytes, up to the frame size: beyond it the
    // library reads nothing.
    std::vector<std::uint8_t> frame = call.frame;
    if (call.claimedSize) {
        const std::int64_t readable =
            call.size < 0 ? 0 : std::min<std::int64_t>(call.size, QRV_FUZZ_FRAME_SIZE);
        frame.resize(static_cast<std::size_t>(readable));
    }
    // An exact-size heap copy, so that the sanitizer sees one byte too many.
    auto* bytes = new std::uint8_t[frame.size() + (frame.empty() ? 1 : 0)];
    std::copy(frame.begin(), frame.end(), bytes);
    int reserved = 0;

    const QrvResultCode code =
        QRV_FUZZ_EXPORT(call.nullFrame ? nullptr : bytes, call.size, call.nullReserved ? nullptr : &reserved,
                        call.nullText[0] ? nullptr : call.texts[0].c_str(),
                        call.nullText[1] ? nullptr : call.texts[1].c_str(),
                        call.nullText[2] ? nullptr : call.texts[2].c_str());
    delete[] bytes;

    if (code != QRV_NO_VERDICT && (code < 16 || code > QRV_FUZZ_HIGHEST_CODE)) {
        std::abort();
    }
    if (code != QRV_NO_VERDICT && (call.size != QRV_FUZZ_FRAME_SIZE || call.nullFrame || call.nullReserved ||
                                   call.nullText[0] || call.nullText[1] || call.nullText[2])) {
        std::abort();
    }
    return 0;
}
