// The example frames of examples/frames/ against the descriptions of the tests: every frame is a
// frame of a test of the engine's list and gives the code that its name announces, and every code
// of every test has its example frame, so that a test added without its examples fails here.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "case_names.h"
#include "engine_test_support.h"
#include "engine_tests/engine_tests.h"
#include "example_frames.h"

namespace qrv {
namespace {

using test::ExampleFrame;
using test::ExampleFrames;

// The object of the index-th test of the engine's list, with its log.
template <typename... Tests>
struct Makers {
    // Expands the pack into one captureless maker per type, kept in pack order, and calls the one
    // at the given index. The table is built at compile time, so a call constructs only the chosen
    // test.
    static std::unique_ptr<C_QRV> Make(std::size_t index, EngineLog& log) {
        using Maker = std::unique_ptr<C_QRV> (*)(EngineLog&);
        static constexpr Maker kMakers[] = {
            [](EngineLog& into) -> std::unique_ptr<C_QRV> { return std::make_unique<Tests>(into); }...};
        // The index is not checked here: callers pass one below the number of tests. It must also
        // mean the same test as in kEngineTestDescriptions, so both lists need the same order.
        return kMakers[index](log);
    }
};

std::unique_ptr<C_QRV> MakeTest(std::size_t index, EngineLog& log) {
    return EngineTests::Apply<Makers>::Make(index, log);
}

// One past the last valid index, so it can never be mistaken for a test.
const std::size_t kNoTest = kEngineTestCount;

std::size_t IndexOfTest(const std::string& commandName) {
    for (std::size_t i = 0; i < kEngineTestCount; ++i) {
        if (kEngineTestDescriptions[i]->commandName == commandName) {
            return i;
        }
    }
    return kNoTest;
}

std::string TestNames() {
    std::string names;
    for (const EngineTestDescription* test : kEngineTestDescriptions) {
        // The separator is chosen while names is still empty, so the first name gets no leading
        // comma.
        names += (names.empty() ? "" : ", ") + std::string(test->commandName);
    }
    return names;
}

class EachExampleFrame : public ::testing::TestWithParam<ExampleFrame> {};

TEST_P(EachExampleFrame, IsAFrameOfADescribedTestAndGivesItsCode) {
    const ExampleFrame& example = GetParam();
    const std::size_t index = IndexOfTest(example.test);
    // An ASSERT, because going on with kNoTest would read past the end of the descriptions below.
    ASSERT_NE(index, kNoTest) << "examples/frames/" << example.file << ": no engine test is called '"
                              << example.test << "' (the tests are " << TestNames() << ")";
    const EngineTestDescription& described = *kEngineTestDescriptions[index];
    const auto size = static_cast<std::int32_t>(example.bytes.size());
    // A negative code marks a file named bad: it only has to differ in size from the test's frame,
    // and it is not run.
    if (example.code < 0) {
        EXPECT_NE(size, described.frameSize.value)
            << "examples/frames/" << example.file << " is named bad but has the test's frame size";
        return;
    }
    ASSERT_EQ(size, described.frameSize.value)
        << "examples/frames/" << example.file << ": the " << described.title << " frame has "
        << described.frameSize.value << " bytes";
    // Declared before the test object, which is built with a reference to it, so that the log is
    // destroyed last.
    test::RecordingEngineLog log;
    const std::unique_ptr<C_QRV> made = MakeTest(index, log);
    EXPECT_EQ(test::Run(*made, example.bytes), example.code)
        << "examples/frames/" << example.file << " with KR5M P12 01";
}

// GoogleTest needs a distinct name for each case, so file names must still differ after
// TestNameOf.
INSTANTIATE_TEST_SUITE_P(Examples, EachExampleFrame, ::testing::ValuesIn(ExampleFrames()),
                         [](const auto& info) { return test::TestNameOf(info.param.file); });

TEST(ExampleFrames, ShowEveryCodeOfEveryTest) {
    for (const EngineTestDescription* test : kEngineTestDescriptions) {
        for (const CodeDescription& code : test->codes) {
            bool shown = false;
            for (const ExampleFrame& example : ExampleFrames()) {
                shown = shown || (example.test == test->commandName && example.code == code.value);
            }
            // An EXPECT, so that a single run reports every code without an example instead of
            // stopping at the first.
            EXPECT_TRUE(shown) << "the " << test->title << " test's code " << int{code.value} << " ("
                               << code.name << ") has no example frame: add examples/frames/"
                               << test->commandName << "-" << int{code.value}
                               << "-WHAT.hex (docs/adding-a-test.md)";
        }
    }
}

}  // namespace
}  // namespace qrv
