// The limit table's container against std::map: the same entries in the same order, lookups
// that insert nothing, indexing that inserts 0, and a table that starts as a copy of an image.
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/limit_map.h"
#include "plain_limit_table.h"

namespace qrv {
namespace {

using Reference = std::map<std::string, std::int32_t>;
using test::EntriesOf;

// Keys that share starts, end in or hold the separator, or hold bytes above 0x7f (which order
// after every ASCII byte, as std::string orders them).
const std::vector<std::string> kTrickyKeys = {"KR5M_P3_01_A",
                                              "KR5M_P35_01_A",
                                              "KR5M_P3_01_AB",
                                              "KR5M_P3_01_",
                                              "KR5M_P3_01",
                                              "KR5M_P3",
                                              "KR5M__01_A",
                                              "_",
                                              "__",
                                              "a_\x80",
                                              "a_\x7f",
                                              "a_\xff_b",
                                              "",
                                              "KR5M_P3_01_B",
                                              "K",
                                              "KR5M_P3_0",
                                              "KR5M_P3_01_A_"};

class LimitMapAgainstStdMap : public ::testing::Test {
  protected:
    void SetUp() override {
        // Inserted in a scrambled order, some twice, so that insertion in the middle is covered.
        std::int32_t value = 1;
        for (std::size_t step = 0; step < 2 * kTrickyKeys.size(); ++step) {
            const std::string& key = kTrickyKeys[(step * 7) % kTrickyKeys.size()];
            table[key] = value;
            reference[key] = value;
            ++value;
        }
    }
    LimitMap table;
    Reference reference;
};

TEST_F(LimitMapAgainstStdMap, HoldsTheSameEntriesInTheSameOrder) {
    EXPECT_EQ(EntriesOf(table), EntriesOf(reference));
}

TEST_F(LimitMapAgainstStdMap, FindsEveryKey) {
    for (const std::string& key : kTrickyKeys) {
        const auto found = table.find(key);
        ASSERT_NE(found, table.end()) << key;
        EXPECT_EQ(found->second, reference.at(key));
        EXPECT_EQ(table.lower_bound(key), found) << key;
        EXPECT_EQ(table.count(key), 1u) << key;
    }
}

TEST_F(LimitMapAgainstStdMap, FindsNoAbsentKeyAndAddsNothing) {
    using namespace std::string_literals;
    const std::vector<std::string> absent = {"KR5M_P4",      "KR5M_P3_01_C",   "KR5M_P3_01_B_",
                                             "KR5M_P__01",   "a_\x80\x80",     "___",
                                             "KR5N_P3_01_A", "KR5M_P3_01_A\0"s};
    for (const std::string& key : absent) {
        ASSERT_EQ(reference.count(key), 0u) << key;
        EXPECT_EQ(table.find(key), table.end()) << key;
        EXPECT_EQ(table.count(key), 0u) << key;
        const auto bound = table.lower_bound(key);
        const auto expected = reference.lower_bound(key);
        if (expected == reference.end()) {
            EXPECT_EQ(bound, table.end()) << key;
        } else {
            ASSERT_NE(bound, table.end()) << key;
            EXPECT_EQ(bound->first, expected->first) << key;
        }
    }
    EXPECT_THROW(table.at("KR5M_P3_01_C"), std::out_of_range);
    EXPECT_EQ(table.size(), reference.size());
}

TEST_F(LimitMapAgainstStdMap, IndexingAPresentKeyOverwritesInPlace) {
    table["KR5M_P3_01_A"] = -7;
    reference["KR5M_P3_01_A"] = -7;
    EXPECT_EQ(EntriesOf(table), EntriesOf(reference));
    table.clear();
    EXPECT_TRUE(table.empty());
    table["x"] = 3;
    EXPECT_EQ(table.at("x"), 3);
}

// ---- A table that starts as a copy of an image -----------------------------------------------

// Entries as an image holds them: ascending, each key once, texts of static storage.
constexpr std::array<LimitEntry, 4> kImage = {{
    {"KR5M_P12_01_TiDown5aMin_CA", 110},
    {"KR5M_P12_01_TiUp1Max_CA", 300},
    {"KR5M_P12_02_TiDown5aMin_CA", 110},
    {"KR5M_P12_02_TiUp1Max_CA", 300},
}};

Reference ReferenceOf(std::span<const LimitEntry> image) {
    Reference reference;
    for (const LimitEntry& entry : image) {
        reference[std::string(entry.first)] = entry.second;
    }
    return reference;
}

TEST(LimitMapFromImage, HoldsTheImageAndTakesFurtherKeys) {
    LimitMap table;
    table.assign(kImage);
    Reference reference = ReferenceOf(kImage);
    EXPECT_EQ(EntriesOf(table), EntriesOf(reference));
    for (const char* key : {"A", "zzz", "KR5M_P12_01_TiUp1Max_CB", "KR5M_P12_01_TiUp1Max_CA", "KR5M_P12_0"}) {
        table[key] = 7;
        reference[key] = 7;
    }
    EXPECT_EQ(EntriesOf(table), EntriesOf(reference));
    EXPECT_EQ(kImage[1].second, 300) << "the image itself is never written";
}

TEST(LimitMapFromImage, AssignedAgainStartsFromTheImageAlone) {
    LimitMap table;
    table.assign(kImage);
    table["KR5M_P12_01_TiUp1Max_CA"] = -1;
    table["an inserted key"] = 5;
    table.assign(kImage);
    EXPECT_EQ(EntriesOf(table), EntriesOf(ReferenceOf(kImage)));
    table.assign({});
    EXPECT_TRUE(table.empty());
    EXPECT_EQ(table.find("KR5M_P12_01_TiUp1Max_CA"), table.end());
}

}  // namespace
}  // namespace qrv
