#include "logs/call_state.h"

namespace qrv::tool::assembly {

namespace {

constexpr std::uint8_t kTextFlags[] = {CallState::kHasCalibration, CallState::kHasVehicle,
                                       CallState::kHasEcu};
constexpr std::uint8_t kTextDiffers[] = {CallState::kCalibrationDiffers, CallState::kVehicleDiffers,
                                         CallState::kEcuDiffers};

}  // namespace

std::uint32_t CallState::Standing() const {
    return static_cast<std::uint32_t>(test) | static_cast<std::uint32_t>(position) << 2 |
           static_cast<std::uint32_t>(frameCount) << 5 | static_cast<std::uint32_t>(flags) << 13;
}

bool CallState::Accepts(const CallEntry& entry) const {
    if (position == kEnd || (Bit(position) & PositionsBefore(entry.position, entry.kind)) == 0 ||
        !FitsTest(test, entry)) {
        return false;
    }
    // Held to what the call's own entries say.
    if (entry.kind == EntryKind::SizeBuffer && position == kFrame) {
        return frameCount == kUnknownFrameCount || !entry.known ||
               frameCount == ListedFrameBytes(entry.size, test);
    }
    if (entry.kind == EntryKind::ReturnValue) {
        const std::uint8_t given = kHasFrame | kSizeFits | kHasCalibration | kHasVehicle;
        return (flags & given) == given;
    }
    return true;
}

void CallState::Apply(const CallEntry& entry) {
    position = entry.position;
    switch (entry.kind) {
        case EntryKind::Frame:
            flags |= kHasFrame;
            frameCount = entry.known ? entry.frameCount : kUnknownFrameCount;
            frame = entry.value;
            differs |= entry.known ? 0 : kFrameDiffers;
            break;
        case EntryKind::SizeBuffer:
            size = entry.size;
            frameCount = 0;
            flags |= !entry.known || entry.size == FrameSize(test) ? kSizeFits : 0;
            differs |= entry.known ? 0 : kSizeDiffers;
            break;
        case EntryKind::Parameter: {
            const auto text = static_cast<std::size_t>(entry.position - kCalibration);
            texts[text] = entry.known ? entry.value : 0;
            flags |= kTextFlags[text];
            differs |= entry.known ? 0 : kTextDiffers[text];
            break;
        }
        case EntryKind::ReturnValue:
            ends |= kReturnValue;
            if (entry.known) {
                codes.set(entry.code);
            } else {
                codes.set();
            }
            break;
        case EntryKind::ParameterError:
            ends |= kParameterError;
            codes.set(kNoVerdictCode);
            break;
        default:
            break;
    }
}

void CallState::Merge(const CallState& alike) {
    differs |= alike.differs;
    differs |= frame != alike.frame ? kFrameDiffers : 0;
    differs |= size != alike.size ? kSizeDiffers : 0;
    for (std::size_t text = 0; text < texts.size(); ++text) {
        differs |= texts[text] != alike.texts[text] ? kTextDiffers[text] : 0;
    }
    ends |= alike.ends;
    codes |= alike.codes;
}

bool CallState::Took(std::uint8_t taken) const {
    switch (taken) {
        case kName:
            return true;
        case kFrame:
            return (flags & kHasFrame) != 0;
        case kSize:
            return position >= kSize;
        case kCalibration:
        case kVehicle:
        case kEcu:
            return (flags & kTextFlags[taken - kCalibration]) != 0;
        default:
            break;
    }
    return position == kEnd;
}

}  // namespace qrv::tool::assembly
