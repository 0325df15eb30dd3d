#include "api/export_call.h"

#include <atomic>

#include "support/constant_initialization.h"

namespace qrv {

namespace {

QRV_CONSTINIT std::atomic<long> g_callsUnderWay{0};

}  // namespace

ExportCall::ExportCall() noexcept {
    g_callsUnderWay.fetch_add(1, std::memory_order_seq_cst);
}

ExportCall::~ExportCall() {
    g_callsUnderWay.fetch_sub(1, std::memory_order_seq_cst);
}

bool ExportCall::AnyUnderWay() noexcept {
    return g_callsUnderWay.load(std::memory_order_seq_cst) != 0;
}

}  // namespace qrv
