#include "logs/call_content.h"

#include <bit>
#include <cstring>

namespace qrv::tool::assembly {

namespace {

constexpr CallField kTextFields[] = {CallField::Calibration, CallField::Vehicle, CallField::Ecu};
constexpr std::uint8_t kTextFlags[] = {CallState::kHasCalibration, CallState::kHasVehicle,
                                       CallState::kHasEcu};
constexpr std::uint8_t kTextDiffers[] = {CallState::kCalibrationDiffers, CallState::kVehicleDiffers,
                                         CallState::kEcuDiffers};

std::uint32_t SizeBits(std::int32_t size) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &size, sizeof bits);
    return bits;
}

std::int32_t SizeOf(std::uint32_t bits) {
    std::int32_t size = 0;
    std::memcpy(&size, &bits, sizeof size);
    return size;
}

// The code the set holds when it holds exactly one.
Code OnlyCode(const CodeSet& codes) {
    for (std::size_t code = 0; code < codes.size(); ++code) {
        if (codes.test(code)) {
            return static_cast<Code>(code);
        }
    }
    return kNoVerdictCode;
}

}  // namespace

void CallContent::Give(CallField field, bool decided, std::uint32_t value) {
    Field& known = Of(field);
    if (!decided || (known.knowledge == Knowledge::Known && known.value != value)) {
        known.knowledge = Knowledge::Uncertain;
    } else if (known.knowledge == Knowledge::Unset) {
        known = {Knowledge::Known, value};
    }
}

void CallContent::MarkUncertain(CallField field) {
    Of(field).knowledge = Knowledge::Uncertain;
}

void CallContent::ForgetCodesUnlessKnown() {
    if (Of(CallField::CodeThen).knowledge != Knowledge::Known || codes_.count() != 1) {
        codes_.set();
    }
}

void CallContent::Merge(const CallState& state) {
    tests_ |= TestBit(state.test);
    Give(CallField::Test, true, static_cast<std::uint32_t>(state.test));
    const bool hasFrame = (state.flags & CallState::kHasFrame) != 0;
    Give(CallField::Frame, state.position >= kFrame, hasFrame ? state.frame : 0);
    Give(CallField::Size, state.position >= kSize, SizeBits(state.size));
    for (std::size_t text = 0; text < 3; ++text) {
        const bool given = (state.flags & kTextFlags[text]) != 0;
        Give(kTextFields[text], state.position >= kCalibration + text, given ? state.texts[text] : 0);
    }
    const bool ended = state.position == kEnd;
    Give(CallField::End, ended, state.ends);
    Give(CallField::CodeThen, ended, 0);
    codes_ |= state.codes;
    const std::pair<std::uint8_t, CallField> differing[] = {{CallState::kFrameDiffers, CallField::Frame},
                                                            {CallState::kSizeDiffers, CallField::Size},
                                                            {kTextDiffers[0], CallField::Calibration},
                                                            {kTextDiffers[1], CallField::Vehicle},
                                                            {kTextDiffers[2], CallField::Ecu}};
    for (const auto& [bit, field] : differing) {
        if ((state.differs & bit) != 0) {
            MarkUncertain(field);
        }
    }
}

void CallContent::Took(const CallEntry& entry) {
    switch (entry.kind) {
        case EntryKind::Frame:
            Of(CallField::Frame) = {entry.known ? Knowledge::Known : Knowledge::Uncertain, entry.value};
            break;
        case EntryKind::SizeBuffer:
            Of(CallField::Size) = {entry.known ? Knowledge::Known : Knowledge::Uncertain,
                                   SizeBits(entry.size)};
            break;
        case EntryKind::Parameter:
            Of(kTextFields[entry.position - kCalibration]) = {Knowledge::Known, entry.value};
            break;
        case EntryKind::ReturnValue:
        case EntryKind::ParameterError: {
            const bool verdict = entry.kind == EntryKind::ReturnValue;
            Of(CallField::End) = {Knowledge::Known,
                                  verdict ? CallState::kReturnValue : CallState::kParameterError};
            Of(CallField::CodeThen) = {entry.known ? Knowledge::Known : Knowledge::Uncertain, 0};
            codes_.reset();
            if (!entry.known) {
                codes_.set();
            } else {
                codes_.set(verdict ? entry.code : kNoVerdictCode);
            }
            break;
        }
        default:
            break;
    }
}

void CallContent::WriteTo(LoggedCall& call, const ValuePool& values) const {
    const auto known = [this](CallField field) { return Of(field).knowledge == Knowledge::Known; };
    for (std::size_t field = 0; field < kCallFieldCount; ++field) {
        if (fields_[field].knowledge != Knowledge::Known) {
            call.uncertain.Add(static_cast<CallField>(field));
        }
    }
    if (known(CallField::Test)) {
        call.test = static_cast<TestKind>(Of(CallField::Test).value);
    }
    if (known(CallField::Frame)) {
        const std::uint32_t frame = Of(CallField::Frame).value;
        call.hasFrame = frame != 0;
        if (call.hasFrame) {
            const std::string& bytes = values.Value(frame);
            call.frame.assign(bytes.begin(), bytes.end());
        }
    }
    if (known(CallField::Size)) {
        call.size = SizeOf(Of(CallField::Size).value);
    }
    std::optional<std::string>* texts[] = {&call.calibration, &call.vehicle, &call.ecu};
    for (std::size_t text = 0; text < 3; ++text) {
        const std::uint32_t value = Of(kTextFields[text]).value;
        if (known(kTextFields[text]) && value != 0) {
            *texts[text] = values.Value(value);
        }
    }
    const std::uint32_t ends = Of(CallField::End).value;
    if (known(CallField::End) && std::has_single_bit(ends)) {
        call.end = ends == CallState::kReturnValue ? CallEnd::ReturnValue : CallEnd::ParameterError;
    } else {
        call.uncertain.Add(CallField::End);
    }
    if (known(CallField::CodeThen) && !call.uncertain.Has(CallField::End) && codes_.count() == 1) {
        call.code = OnlyCode(codes_);
    } else {
        call.uncertain.Add(CallField::CodeThen);
        call.possibleCodes = codes_.all() ? CodeSet() : codes_;
    }
}

}  // namespace qrv::tool::assembly
