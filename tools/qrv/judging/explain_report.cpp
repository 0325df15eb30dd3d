#include "judging/explain_report.h"

#include <charconv>
#include <cstdio>

#include "core/c_qrv.h"

namespace qrv::tool {

namespace {

constexpr std::size_t kLabelWidth = 26;
constexpr std::size_t kColumnWidth = 12;
constexpr std::size_t kNameWidth = 9;
constexpr std::size_t kValueWidth = 7;
constexpr std::size_t kLimitsWidth = 13;

// "110 .. 600" for a window, "<= 300" for an upper limit alone.
std::string LimitsText(const Window& window) {
    if (window.min) {
        return Fixed(*window.min, 0) + " .. " + Fixed(*window.max, 0);
    }
    return "<= " + Fixed(*window.max, 0);
}

}  // namespace

std::string Fixed(double value, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

std::string Exact(double value) {
    char text[64];
    const auto result = std::to_chars(text, text + sizeof text, value);
    return {text, result.ptr};
}

std::string RightAligned(std::string_view text, std::size_t width) {
    return std::string(width > text.size() ? width - text.size() : 0, ' ') + std::string(text);
}

std::string LeftAligned(std::string_view text, std::size_t width) {
    return std::string(text) + std::string(width > text.size() ? width - text.size() : 0, ' ');
}

void WriteHeading(TestKind kind, const Configuration& configuration, const Frame& frame, std::ostream& out) {
    std::string title(Title(kind));
    title[0] = static_cast<char>(title[0] - 'a' + 'A');
    out << title << " test, ECU " << configuration.ecu << ", vehicle " << configuration.vehicle
        << ", calibration " << configuration.calibration << ": " << frame.size() << "-byte frame\n\n";
}

void WriteLimits(const CallFigures& figures, const Configuration& configuration, std::ostream& out) {
    const std::string prefix =
        C_QRV::MakeConfigPrefix(configuration.ecu, configuration.vehicle, configuration.calibration);
    if (!figures.limitsFound) {
        out << "Limits: none under " << prefix << " (not a supported configuration), so no verdicts\n\n";
        return;
    }
    out << "Limits under " << prefix << ":";
    std::size_t column = 14 + prefix.size();
    for (std::size_t index = 0; index < figures.limits.size(); ++index) {
        const auto& [name, value] = figures.limits[index];
        const std::string item =
            " " + name + " = " + Fixed(value, 0) + (index + 1 < figures.limits.size() ? "," : "");
        if (column + item.size() > 100) {
            out << "\n ";
            column = 1;
        }
        out << item;
        column += item.size();
    }
    out << "\n\n";
}

void WriteEnding(TestKind kind, const CallFigures& figures, const Configuration& configuration,
                 std::ostream& out) {
    if (!figures.messages.empty()) {
        out << "Messages of the test:\n";
        for (const std::string& message : figures.messages) {
            out << "  " << message << "\n";
        }
        out << "\n";
    }
    out << "Code: " << DescribeCode(kind, figures.engineCode, configuration) << "\n";
}

void WriteColumnNames(std::string_view label, const CallFigures& figures, std::ostream& out) {
    out << "  " << LeftAligned(label, kLabelWidth);
    for (const FigureValue& value : figures.values) {
        out << RightAligned(value.name, kColumnWidth);
    }
    out << "\n";
}

void WriteColumnRow(std::string_view label, const std::array<double, 4>& values, int decimals,
                    std::ostream& out) {
    out << "  " << LeftAligned(label, kLabelWidth);
    for (const double value : values) {
        out << RightAligned(Fixed(value, decimals), kColumnWidth);
    }
    out << "\n";
}

void WriteSharedWindowChart(const CallFigures& figures, const ChartNote& note, std::ostream& out) {
    if (figures.values.empty()) {
        return;
    }
    const Window& window = figures.values.front().window;
    const Axis axis = AxisAround(window);
    // The text before a bar's opening bracket: "  cyl 1 ", the value, two blanks.
    const std::size_t indent = 2 + figures.values.front().name.size() + 1 + kColumnWidth + 2;
    out << DrawLimitLabels(window, axis, kBarWidth, static_cast<int>(indent)) << "\n";
    for (const FigureValue& value : figures.values) {
        out << "  " << value.name << " " << RightAligned(Fixed(value.value, 4), kColumnWidth) << "  "
            << DrawBar(value.value, window, axis, kBarWidth) << "  " << value.verdictText << " (verdict "
            << value.verdict << ")";
        const std::string text = note(value);
        if (!text.empty()) {
            out << "\n" << RightAligned("", indent + 1) << text;
        }
        out << "\n";
    }
    out << "\n";
}

void WriteOwnWindowValues(const CallFigures& figures, std::ostream& out) {
    for (const FigureValue& value : figures.values) {
        out << "  " << LeftAligned(value.name, kNameWidth)
            << RightAligned(Fixed(value.value, 0), kValueWidth);
        if (figures.Judged()) {
            out << "  " << LeftAligned(LimitsText(value.window), kLimitsWidth)
                << DrawBar(value.value, value.window, AxisAround(value.window), kBarWidth) << "  "
                << value.verdictText << " (verdict " << value.verdict << ")";
        }
        out << "\n";
    }
}

void WriteDescribedReport(const CallFigures& figures, const Configuration& configuration, std::ostream& out) {
    WriteLimits(figures, configuration, out);
    if (!figures.decoded) {
        return;
    }
    std::string quantity = figures.quantity;
    if (!quantity.empty()) {
        quantity[0] = static_cast<char>(quantity[0] >= 'a' && quantity[0] <= 'z' ? quantity[0] - 'a' + 'A'
                                                                                 : quantity[0]);
    }
    out << quantity << (figures.Judged() ? "; " + figures.rule : "") << ":\n";
    if (figures.sharedWindow && figures.Judged()) {
        WriteSharedWindowChart(
            figures, [](const FigureValue&) { return std::string(); }, out);
        return;
    }
    WriteOwnWindowValues(figures, out);
    out << "\n";
}

}  // namespace qrv::tool
