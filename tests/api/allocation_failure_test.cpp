// No failure inside an export leaves it: with the n-th allocation of a call failing, for every n,
// each export returns its normal result or its failure code, and never throws.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <new>
#include <ostream>
#include <string>
#include <vector>

#include "case_names.h"
#include "engine_tests/engine_test_list.h"
#include "engine_tests/engine_tests.h"
#include "log/c_logger.h"
#include "qrv/qrv.h"
#include "sample_calls.h"
#include "version/c_version_manager.h"

namespace {

// Allocations left before the next one fails; negative: no limit.
std::atomic<long> g_allocationsLeft{-1};

void* Allocate(std::size_t size) {
    long left = g_allocationsLeft.load();
    while (left >= 0) {
        if (left == 0) {
            throw std::bad_alloc();
        }
        if (g_allocationsLeft.compare_exchange_weak(left, left - 1)) {
            break;
        }
    }
    if (void* memory = std::malloc(size == 0 ? 1 : size)) {
        return memory;
    }
    throw std::bad_alloc();
}

}  // namespace

// Every allocation of this test program, the exports' among them, goes through Allocate.
void* operator new(std::size_t size) {
    return Allocate(size);
}
void* operator new[](std::size_t size) {
    return Allocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t& nothrow) noexcept {
    return operator new(size, nothrow);
}
void operator delete(void* memory) noexcept {
    std::free(memory);
}
void operator delete[](void* memory) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, std::size_t) noexcept {
    std::free(memory);
}
void operator delete(void* memory, const std::nothrow_t&) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, const std::nothrow_t&) noexcept {
    std::free(memory);
}

namespace qrv {
namespace {

int g_reserved = 0;

// The exports of the engine's list, in its order.
#define QRV_EXPORT_OF(Class, Export, Ordinal) &::Export,
constexpr QrvTestFunction kTestFunctions[] = {QRV_ENGINE_TESTS(QRV_EXPORT_OF)};
#undef QRV_EXPORT_OF
static_assert(std::size(kTestFunctions) == kEngineTestCount);

struct ExportCase {
    std::string name;
    QrvTestFunction function;
    std::vector<unsigned char> frame;
    QrvResultCode normal;
};

void PrintTo(const ExportCase& testCase, std::ostream* out) {
    *out << testCase.name;
}

// Each test export with its sample call.
std::vector<ExportCase> ExportCases() {
    std::vector<ExportCase> cases;
    for (const test::SampleCall& call : test::SampleCalls()) {
        cases.push_back(
            {test::CamelCaseOf(call.test->title), kTestFunctions[call.index], call.frame, call.code});
    }
    return cases;
}

// The allocation numbers to fail: every one of the first 64, then every 23rd.
long NextFailure(long n) {
    return n < 64 ? n + 1 : n + 23;
}

class FailingAllocation : public ::testing::TestWithParam<ExportCase> {
  protected:
    void TearDown() override { g_allocationsLeft = -1; }
};

TEST_P(FailingAllocation, GivesNoVerdictOrTheNormalCode) {
    const ExportCase& call = GetParam();
    int failedCalls = 0;
    for (long n = 0;; n = NextFailure(n)) {
        // Each round starts without the logger, so that its making can fail too: a call of the
        // engine itself allocates nothing.
        C_Logger::DeleteInstance();
        g_allocationsLeft = n;
        const QrvResultCode code =
            call.function(call.frame.data(), static_cast<std::int32_t>(call.frame.size()), &g_reserved, "01",
                          "P12", "KR5M");
        const bool limitReached = g_allocationsLeft == 0;
        g_allocationsLeft = -1;
        if (!limitReached) {
            EXPECT_EQ(code, call.normal);
            break;
        }
        EXPECT_TRUE(code == call.normal || code == QRV_NO_VERDICT) << "allocation " << n << ": " << int{code};
        failedCalls += code == QRV_NO_VERDICT ? 1 : 0;
    }
    EXPECT_GT(failedCalls, 0);
}

INSTANTIATE_TEST_SUITE_P(Exports, FailingAllocation, ::testing::ValuesIn(ExportCases()),
                         [](const ::testing::TestParamInfo<ExportCase>& info) { return info.param.name; });

TEST(FailingAllocationVersion, GivesMinusOneOrTheVersion) {
    for (long n = 0;; n = NextFailure(n)) {
        // Each round starts without logger and version manager, so that their making can fail too.
        C_Logger::DeleteInstance();
        C_VersionManager::DeleteInstance();
        char buffer[32] = {};
        g_allocationsLeft = n;
        const std::int32_t result = fnGetVersion(buffer, sizeof buffer);
        const bool limitReached = g_allocationsLeft == 0;
        g_allocationsLeft = -1;
        EXPECT_TRUE(result == 1 || result == -1) << "allocation " << n;
        if (n == 0) {
            EXPECT_EQ(result, -1);
        }
        if (!limitReached) {
            break;
        }
    }
}

}  // namespace
}  // namespace qrv
