// The unload step frees nothing at a Windows process end, where the system has ended the other
// threads with their locks held. Where the process may be ending while other threads go on
// calling (Linux: exit() runs it), it closes the library to new calls in the same atomic step in
// which it sees that none is under way: a call that starts just after that step must neither use
// the deleted objects nor make them again. This program drives the step directly; it closes the library for
// good, so it holds one test only.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "api/export_call.h"
#include "api/library_lifecycle.h"
#include "log/c_logger.h"
#include "module/module_location.h"
#include "qrv/qrv.h"
#include "version/c_version_manager.h"

namespace qrv {
namespace {

int g_reserved = 0;

QrvResultCode CallRunUp() {
    const std::vector<unsigned char> frame(QRV_RUN_UP_FRAME_SIZE, 0);  // code 16
    return fnGetCodeForQRVRunUpTest(frame.data(), QRV_RUN_UP_FRAME_SIZE, &g_reserved, "01", "P12", "KR5M");
}

std::int32_t CallGetVersion() {
    char buffer[32] = {};
    return fnGetVersion(buffer, sizeof buffer);
}

bool AnyObjectExists() {
    return ModuleLocation::PeekInstance() != nullptr || C_Logger::PeekInstance() != nullptr ||
           C_VersionManager::PeekInstance() != nullptr;
}

TEST(UnloadStep, FreesNothingAtAWindowsProcessEndAndClosesOnlyWhenNoCallIsUnderWay) {
    ASSERT_EQ(CallRunUp(), 16);
    ASSERT_TRUE(AnyObjectExists());

    // The system has ended every other thread, maybe in the middle of a heap operation.
    DetachLibrary(DetachReason::ProcessEnd);
    EXPECT_TRUE(ModuleLocation::PeekInstance() != nullptr && C_Logger::PeekInstance() != nullptr)
        << "freed at a process end";
    EXPECT_EQ(CallRunUp(), 16);

    {
        // Another thread is in the middle of a call while exit() runs the unload step.
        const ExportCall underWay;
        DetachLibrary(DetachReason::UnloadOrProcessEnd);
        EXPECT_TRUE(C_Logger::PeekInstance() != nullptr) << "deleted from under a call";
        EXPECT_EQ(CallRunUp(), 16) << "the library must stay open while a call is under way";
    }

    DetachLibrary(DetachReason::UnloadOrProcessEnd);
    EXPECT_FALSE(AnyObjectExists());
    // A thread that goes on calling after the step.
    EXPECT_EQ(CallRunUp(), QRV_NO_VERDICT);
    EXPECT_EQ(fnGetCodeForQRVCompTestII(nullptr, 0, &g_reserved, "01", "P12", "KR5M"), QRV_NO_VERDICT);
    EXPECT_EQ(CallGetVersion(), -1);
    EXPECT_FALSE(AnyObjectExists()) << "a call after the unload step made the library's objects again";
}

}  // namespace
}  // namespace qrv
