// What the readings of a log tell of one call, field by field: a field is known when every
// reading gives it the same value (a null pointer being a value too), and uncertain otherwise.
#pragma once

#include <array>
#include <cstdint>

#include "logs/call_state.h"
#include "logs/logged_call.h"
#include "logs/value_pool.h"

namespace qrv::tool::assembly {

class CallContent {
  public:
    // One reading's view of the call.
    void Merge(const CallState& state);
    // The call certainly took this entry: its field is the entry's value.
    void Took(const CallEntry& entry);
    void MarkUncertain(CallField field);
    // Unless its code then is known: it may have been any code.
    void ForgetCodesUnlessKnown();
    // The tests the call may be a call of.
    TestSet Tests() const { return tests_; }

    // Into the call's record: the fields known, and which are uncertain (added to those already
    // marked there).
    void WriteTo(LoggedCall& call, const ValuePool& values) const;

  private:
    enum class Knowledge : std::uint8_t { Unset, Known, Uncertain };
    struct Field {
        Knowledge knowledge = Knowledge::Unset;
        std::uint32_t value = 0;  // a value's number, a size, or the end's bits
    };

    void Give(CallField field, bool decided, std::uint32_t value);
    Field& Of(CallField field) { return fields_[static_cast<std::size_t>(field)]; }
    const Field& Of(CallField field) const { return fields_[static_cast<std::size_t>(field)]; }

    std::array<Field, kCallFieldCount> fields_{};
    TestSet tests_ = 0;
    CodeSet codes_;
};

}  // namespace qrv::tool::assembly
