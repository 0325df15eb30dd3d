"""The engine tests, their frame sizes and the result codes of each, with their meanings."""

import enum

NO_VERDICT = 255
"""The code that means no verdict: bad arguments, an unsupported configuration, a failure inside."""


class Test(enum.IntEnum):
    """The engine tests; the value is the ordinal of the test's export."""

    COMPRESSION = 1
    HIGH_PRESSURE = 2
    RUN_UP = 3


class CompressionCode(enum.IntEnum):
    """Codes of the compression test: the cylinder named is the only one out of limits."""

    WITHIN_LIMITS = 16
    CYLINDER_1_OUT = 17
    CYLINDER_2_OUT = 18
    CYLINDER_3_OUT = 19
    CYLINDER_4_OUT = 20
    SEVERAL_OUT = 21
    NO_VERDICT = NO_VERDICT


class HighPressureCode(enum.IntEnum):
    """Codes of the high-pressure test, in the order in which its rules are tried."""

    STATE_UP_WITHIN = 20
    STATE_UP_ABOVE = 21
    WITHIN_LIMITS = 16
    UP_ABOVE = 17
    DOWN_ABOVE = 22
    DOWN_BELOW = 19
    UP4_SPECIAL_DOWN_BELOW = 18
    NO_VERDICT = NO_VERDICT


class RunUpCode(enum.IntEnum):
    """Codes of the run-up test: the cylinder named has the largest deviation and is out of limits."""

    WITHIN_LIMITS = 16
    CYLINDER_1_LARGEST = 17
    CYLINDER_2_LARGEST = 18
    CYLINDER_3_LARGEST = 19
    CYLINDER_4_LARGEST = 20
    NO_SINGLE_LARGEST = 21
    NO_VERDICT = NO_VERDICT


FRAME_SIZES = {Test.COMPRESSION: 44, Test.HIGH_PRESSURE: 31, Test.RUN_UP: 80}
"""The frame size of each test, in bytes; the library refuses any other size with 255."""

CODES = {Test.COMPRESSION: CompressionCode, Test.HIGH_PRESSURE: HighPressureCode, Test.RUN_UP: RunUpCode}
"""The code type of each test."""

TITLES = {Test.COMPRESSION: "compression", Test.HIGH_PRESSURE: "high-pressure", Test.RUN_UP: "run-up"}

# Keyed by test, then by value: members of the code types with the same value are equal.
_MEANINGS = {
    Test.COMPRESSION: {
        CompressionCode.WITHIN_LIMITS: "every cylinder within its limits",
        CompressionCode.CYLINDER_1_OUT: "cylinder 1 alone out of limits",
        CompressionCode.CYLINDER_2_OUT: "cylinder 2 alone out of limits",
        CompressionCode.CYLINDER_3_OUT: "cylinder 3 alone out of limits",
        CompressionCode.CYLINDER_4_OUT: "cylinder 4 alone out of limits",
        CompressionCode.SEVERAL_OUT: "two or more cylinders out of limits",
    },
    Test.HIGH_PRESSURE: {
        HighPressureCode.WITHIN_LIMITS: "all values within their limits",
        HighPressureCode.UP_ABOVE: "Down values within their windows, some Up value above its limit",
        HighPressureCode.UP4_SPECIAL_DOWN_BELOW: "the fourth Up value at its special value 5000, with Down "
        "values below their windows",
        HighPressureCode.DOWN_BELOW: "some Down value below its window (and the fourth Up value not at 5000, "
        "or one of the particular combinations of low Down values)",
        HighPressureCode.STATE_UP_WITHIN: "state byte 4 and every Up value within its limit",
        HighPressureCode.STATE_UP_ABOVE: "state byte 4 and some Up value above its limit",
        HighPressureCode.DOWN_ABOVE: "some Down value above its window, none below",
    },
    Test.RUN_UP: {
        RunUpCode.WITHIN_LIMITS: "all four deviations within their limits",
        RunUpCode.CYLINDER_1_LARGEST: "cylinder 1 has the largest deviation and is out of limits",
        RunUpCode.CYLINDER_2_LARGEST: "cylinder 2 has the largest deviation and is out of limits",
        RunUpCode.CYLINDER_3_LARGEST: "cylinder 3 has the largest deviation and is out of limits",
        RunUpCode.CYLINDER_4_LARGEST: "cylinder 4 has the largest deviation and is out of limits",
        RunUpCode.NO_SINGLE_LARGEST: "any other case: a tie for the largest deviation, or cylinders "
        "out of limits none of which has the largest deviation",
    },
}


def code_of(test, code):
    """The code as a member of the test's code type, or the plain int when the test has no such code."""
    try:
        return CODES[Test(test)](code)
    except ValueError:
        return code


def meaning(test, code):
    """What a code of the test means, in the words of a diagnostic engineer."""
    if code == NO_VERDICT:
        return "no verdict"
    return _MEANINGS[Test(test)].get(code, "not a code of this test")
