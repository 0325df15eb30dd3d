#include "api/export_call.h"

#include <atomic>

#include "support/constant_initialization.h"

namespace qrv {

namespace {

// The number of calls under way, with one bit above every count that a process can reach set
// once the library is closed. Count and bit share one word, so that closing when the count is
// zero and a call's start cannot pass each other.
constexpr long kClosed = 1L << 30;
QRV_CONSTINIT std::atomic<long> g_callState{0};

}  // namespace

ExportCall::ExportCall() noexcept
    : admitted_((g_callState.fetch_add(1, std::memory_order_seq_cst) & kClosed) == 0) {}

ExportCall::~ExportCall() {
    g_callState.fetch_sub(1, std::memory_order_seq_cst);
}

bool ExportCall::CloseIfNoneUnderWay() noexcept {
    long open = 0;
    return g_callState.compare_exchange_strong(open, kClosed, std::memory_order_seq_cst);
}

}  // namespace qrv
