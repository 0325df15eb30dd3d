// Each engine test's constant limit table against the plain rule (every supported pair, each of
// the test's calibrations, each of its limits, inserted one by one into a std::map), and the copy
// of it that every call gets.
#include <gtest/gtest.h>

#include <string>

#include "case_names.h"
#include "engine_tests/engine_tests.h"
#include "plain_limit_table.h"

namespace qrv {
namespace {

template <typename EngineTest>
class EachLimitImage : public ::testing::Test {};

// Each test named by its title in the test names.
struct EngineTestNames {
    template <typename EngineTest>
    static std::string GetName(int) {
        return test::CamelCaseOf(EngineTest::kDescription.title);
    }
};

// The test with its own limit table at hand, as a call's steps see it.
template <typename EngineTest>
class WithTable : public EngineTest {
  public:
    LimitMap& Table() { return this->LimitTable; }
};

using AllEngineTests = EngineTests::Apply<::testing::Types>;
TYPED_TEST_SUITE(EachLimitImage, AllEngineTests, EngineTestNames);

TYPED_TEST(EachLimitImage, IsThePlainRuleKeyByKeyAndValueByValue) {
    const test::PlainLimitTable plain =
        test::PlainLimitTableOf(kSupportedPairs, TypeParam::kCalibrations, TypeParam::kLimitParameters);
    const test::LimitEntries image = test::EntriesOf(TypeParam::LimitImage());
    ASSERT_EQ(image.size(), plain.size());
    auto expected = plain.begin();
    for (const auto& [key, value] : image) {
        EXPECT_EQ(key, expected->first);
        EXPECT_EQ(value, expected->second) << key;
        ++expected;
    }
}

TYPED_TEST(EachLimitImage, GivesEveryCallItsOwnCopy) {
    TypeParam first;
    first.InitLimitTable();
    EXPECT_EQ(test::EntriesOf(first.GetLimitTable()), test::EntriesOf(TypeParam::LimitImage()));

    // What one call does to its table reaches neither the image nor the next call.
    const LimitEntry& sample = TypeParam::LimitImage().front();
    const std::string sampleKey(sample.first);
    const std::int32_t sampleValue = sample.second;
    WithTable<TypeParam> changed;
    changed.InitLimitTable();
    changed.Table()[sampleKey] = sampleValue + 1;
    changed.Table()["KR5M_P12_01_Added_CA"] = 1;
    EXPECT_EQ(changed.Table().at(sampleKey), sampleValue + 1);
    EXPECT_EQ(TypeParam::LimitImage().front().second, sampleValue);

    TypeParam next;
    next.InitLimitTable();
    EXPECT_EQ(test::EntriesOf(next.GetLimitTable()), test::EntriesOf(TypeParam::LimitImage()));
}

}  // namespace
}  // namespace qrv
