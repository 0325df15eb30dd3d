// The bars of explain: from zero to the value, limits marked, values beyond the range flagged.
#include <gtest/gtest.h>

#include "judging/chart.h"

namespace qrv::tool {
namespace {

// An axis of 20 columns of 1 from -5 to 15, so that positions are easy to count.
const Axis kAxis{-5.0, 15.0};
const Window kWindow{-2.0, 10.0};

TEST(Bars, RunFromZeroToTheValueWithTheLimitsMarked) {
    struct BarCase {
        double value;
        const char* bar;
    };
    const BarCase cases[] = {
        {0.0, "[   |           |    ]"},   // no bar, the limits alone
        {4.0, "[   | #####     |    ]"},   // zero in column 5, the value in column 9
        {-1.0, "[   |##         |    ]"},  // below zero, inside the window
        {12.0, "[   | ##########+##  ]"},  // across the upper limit
        {-3.0, "[  #+##         |    ]"},  // across the lower limit
        {40.0, "[   | ##########+###>]"},  // beyond the axis
        {-9.0, "[<##+##         |    ]"},  // below the axis
    };
    for (const BarCase& c : cases) {
        EXPECT_EQ(DrawBar(c.value, kWindow, kAxis, 20), c.bar) << c.value;
    }
}

TEST(Bars, AnUpperLimitAloneIsMarkedAlone) {
    EXPECT_EQ(DrawBar(3.0, {std::nullopt, 10.0}, kAxis, 20), "[     ####      |    ]");
}

TEST(Bars, TheAxisShowsZeroAndTheWindowWithRoom) {
    const Axis axis = AxisAround({-7.0, 100.0});
    EXPECT_LT(axis.low, -7.0);
    EXPECT_GT(axis.high, 100.0);
    const Axis upOnly = AxisAround({std::nullopt, 300.0});
    EXPECT_EQ(upOnly.low, 0.0);
    EXPECT_GT(upOnly.high, 300.0);
}

TEST(Bars, LimitLabelsStandOverTheirMarks) {
    // Marks in columns 3 and 15 of the bar, after an indent of 4 and the bracket.
    EXPECT_EQ(DrawLimitLabels(kWindow, kAxis, 20, 4), "       -2          10");
}

}  // namespace
}  // namespace qrv::tool
