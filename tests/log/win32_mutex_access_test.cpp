// A named mutex that another process made and that grants this one less than full access (a
// process of another integrity level or user, played here by the system's stand-in of the test
// hooks, as Wine grants everything): creating asks for full access and is refused, so the mutex is
// opened with the rights to wait for it and release it, and it serializes this process with the
// others all the same. Only without those rights is there no handle (the log then serializes the
// process's own threads).
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "host_thread.h"
#include "log/c_lock.h"
#include "log/log_names.h"
#include "mutex_access_hooks.h"
#include "platform/platform.h"

namespace qrv {
namespace {

constexpr wchar_t kTestMutexName[] = L"QrvMutexAccessTest";
constexpr std::uint32_t kWaitAndRelease = SYNCHRONIZE | MUTEX_MODIFY_STATE;

struct AccessCase {
    const char* label;
    test::MutexAccess access;
    bool handle;                   // whether CreateNamedMutex gives one
    std::uint32_t rightsAskedFor;  // of the open after creating was refused (0: no open)
};

void PrintTo(const AccessCase& access, std::ostream* out) {
    *out << access.label;
}

class MutexAccess : public testing::TestWithParam<AccessCase> {
  protected:
    // The mutex exists: another process made it, with full access to it.
    void SetUp() override { made_ = CreateMutexW(nullptr, FALSE, kTestMutexName); }
    void TearDown() override {
        test::SetMutexAccessForTesting(test::MutexAccess::Full);
        CloseHandle(made_);
    }

    // Whether a thread of the process that made the mutex can take it at once.
    bool FreeForItsMaker() const {
        bool free = false;
        test::HostThread other([&] {
            free = WaitForSingleObject(made_, 0) == WAIT_OBJECT_0;
            if (free) {
                ReleaseMutex(made_);
            }
        });
        other.Join();
        return free;
    }

    HANDLE made_ = nullptr;
};

TEST_P(MutexAccess, OpensTheMutexWithTheRightsToWaitAndReleaseWhenFullAccessIsRefused) {
    ASSERT_NE(made_, nullptr);
    test::SetMutexAccessForTesting(GetParam().access);
    const platform::MutexHandle mutex = platform::CreateNamedMutex(kTestMutexName);
    EXPECT_EQ(mutex != nullptr, GetParam().handle);
    EXPECT_EQ(test::LastMutexOpenRightsForTesting(), GetParam().rightsAskedFor);
    if (mutex != nullptr) {
        platform::WaitNamedMutex(mutex);
        EXPECT_FALSE(FreeForItsMaker()) << "the handle does not hold the others' mutex";
        platform::ReleaseNamedMutex(mutex);
        EXPECT_TRUE(FreeForItsMaker()) << "the handle did not release the others' mutex";
    }
    platform::CloseNamedMutex(mutex);
}

INSTANTIATE_TEST_SUITE_P(Granted, MutexAccess,
                         testing::Values(AccessCase{"Full", test::MutexAccess::Full, true, 0},
                                         AccessCase{"WaitAndRelease", test::MutexAccess::WaitAndRelease, true,
                                                    kWaitAndRelease},
                                         AccessCase{"None", test::MutexAccess::None, false, kWaitAndRelease}),
                         [](const auto& info) { return std::string(info.param.label); });

// The log's own lock: with only the rights to wait and release, it has the mutex all the same.
TEST(MutexAccessOfTheLog, TheLogsLockHasTheMutexWithTheRightsToWaitAndRelease) {
    const HANDLE made = CreateMutexW(nullptr, FALSE, kLogMutexName);
    ASSERT_NE(made, nullptr);
    test::SetMutexAccessForTesting(test::MutexAccess::WaitAndRelease);
    {
        const C_Lock lock;
        EXPECT_NE(lock.GetHandle(), nullptr);
    }
    test::SetMutexAccessForTesting(test::MutexAccess::Full);
    CloseHandle(made);
}

}  // namespace
}  // namespace qrv
