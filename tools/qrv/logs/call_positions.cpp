#include "logs/call_positions.h"

#include <algorithm>

namespace qrv::tool::assembly {

std::uint8_t PositionOf(EntryKind kind, ParameterName parameter) {
    switch (kind) {
        case EntryKind::Frame:
            return kFrame;
        case EntryKind::SizeBuffer:
            return kSize;
        case EntryKind::Parameter:
            return static_cast<std::uint8_t>(kCalibration + static_cast<std::uint8_t>(parameter));
        case EntryKind::ReturnValue:
        case EntryKind::ParameterError:
            return kEnd;
        default:
            break;
    }
    return kName;
}

PositionSet PositionsBefore(std::uint8_t position, EntryKind kind) {
    switch (position) {
        case kFrame:
            return Bit(kName);
        case kSize:
            return Bit(kName) | Bit(kFrame);
        case kCalibration:
            return Bit(kSize);
        case kVehicle:
            return Bit(kSize) | Bit(kCalibration);
        case kEcu:
            return Bit(kSize) | Bit(kCalibration) | Bit(kVehicle);
        default:
            break;
    }
    if (kind == EntryKind::ReturnValue) {
        return Bit(kEcu);
    }
    return Bit(kSize) | Bit(kCalibration) | Bit(kVehicle) | Bit(kEcu);
}

PositionSet PositionsAfterOneMore(PositionSet positions) {
    PositionSet after = 0;
    for (std::uint8_t position = kFrame; position <= kEnd; ++position) {
        if ((PositionsBefore(position, EntryKind::ParameterError) & positions) != 0) {
            after |= Bit(position);
        }
    }
    return after;
}

std::size_t ListedFrameBytes(std::int32_t size, TestKind test) {
    return size <= 0 ? 0 : static_cast<std::size_t>(std::min(size, FrameSize(test)));
}

bool FitsTest(TestKind test, const CallEntry& entry) {
    if (entry.kind == EntryKind::Frame) {
        return entry.frameCount == kUnknownFrameCount || entry.frameCount <= FrameSize(test);
    }
    return entry.kind != EntryKind::ParameterError || entry.test == test;
}

TestSet TestsThatFit(TestSet tests, const CallEntry& entry) {
    TestSet fitting = 0;
    for (const TestKind test : kAllTestKinds) {
        if ((tests & TestBit(test)) != 0 && FitsTest(test, entry)) {
            fitting |= TestBit(test);
        }
    }
    return fitting;
}

}  // namespace qrv::tool::assembly
