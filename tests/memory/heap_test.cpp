// A library inside a host's process must not make that process grow: a million calls of an
// export leave the heap exactly as it was. The log level is 0, so the calls do what every call
// does (the rotation check included) without filling the disk. Each test takes the log's lock
// in a /tmp of its own where it can: the lock file of the real /tmp is every process's of the user,
// and four million calls waiting for it behind the other tests would take minutes instead of seconds.
#include <gtest/gtest.h>
#include <malloc.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "library_copy.h"
#include "private_tmp.h"
#include "sample_calls.h"
#include "test_paths.h"

namespace qrv::test {
namespace {

constexpr int kCalls = 1000000;
constexpr int kWarmUpCalls = 1000;

struct HeapUse {
    std::size_t allocated;  // bytes in use in the arenas
    std::size_t mapped;     // bytes in use in separately mapped blocks
};

HeapUse CurrentHeapUse() {
    const struct mallinfo2 info = mallinfo2();
    return {info.uordblks, info.hblkhd};
}

struct ExportCase {
    std::string label;
    int sample;  // index into SampleCalls(), or -1 for the version
};

// Every test export, by its name without "fnGetCodeForQRV" ("CompTestII"), and the version.
std::vector<ExportCase> ExportCases() {
    constexpr std::string_view kCommonStart = "fnGetCodeForQRV";
    std::vector<ExportCase> cases;
    for (const SampleCall& call : SampleCalls()) {
        std::string_view name = call.exportName;
        if (name.substr(0, kCommonStart.size()) == kCommonStart) {
            name.remove_prefix(kCommonStart.size());
        }
        cases.push_back({std::string(name), static_cast<int>(call.index)});
    }
    cases.push_back({"Version", -1});
    return cases;
}

class Heap : public ::testing::TestWithParam<ExportCase> {
  protected:
    void SetUp() override {
        library_ = std::make_unique<LoadedLibrary>(
            InstallLibraryCopy(directory_.Path(), IniText("UNDEFINED", 0, 0)));
        ASSERT_TRUE(library_->Complete()) << library_->error();
    }

    // Calls the export of the case count times; false when a result was not the normal one.
    bool Call(int count) const {
        const Exports& exports = library_->exports();
        bool ok = true;
        if (GetParam().sample < 0) {
            char version[16];
            for (int i = 0; i < count; ++i) {
                ok &= exports.version(version, sizeof version) == 1;
            }
            return ok;
        }
        const SampleCall& call = SampleCalls()[static_cast<std::size_t>(GetParam().sample)];
        const auto size = static_cast<std::int32_t>(call.frame.size());
        int reserved = 0;
        for (int i = 0; i < count; ++i) {
            ok &= call.FunctionIn(exports)(call.frame.data(), size, &reserved, kSampleCalibration,
                                           kSampleVehicle, kSampleEcu) == call.code;
        }
        return ok;
    }

    PrivateTmp tmp_;  // before the directory, which it would otherwise hide
    TempDirectory directory_;
    std::unique_ptr<LoadedLibrary> library_;
};

TEST_P(Heap, DoesNotGrowOverAMillionCalls) {
    // The first calls make the process-wide objects (the logger); they stay until unload.
    ASSERT_TRUE(Call(kWarmUpCalls));
    const HeapUse before = CurrentHeapUse();
    ASSERT_TRUE(Call(kCalls));
    const HeapUse after = CurrentHeapUse();
    EXPECT_EQ(after.allocated, before.allocated);
    EXPECT_EQ(after.mapped, before.mapped);
}

INSTANTIATE_TEST_SUITE_P(EveryExport, Heap, ::testing::ValuesIn(ExportCases()),
                         [](const auto& info) { return info.param.label; });

}  // namespace
}  // namespace qrv::test
