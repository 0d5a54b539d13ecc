// The level table against the designers' grouped sheet, and its lookups.

#include "game/shell/data/level_config.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using game::LevelConfig;

// The sheet as designers keep it: groups of consecutive keys sharing a decoration
// and a death line; floors in short form (s1-01 = "Floor/Plane_scene1_lain_01").
struct Group {
    // Row i of a group has key firstKey + i and its length is floors.size(), so the group at 1021
    // with four floors covers 1021 to 1024.
    int firstKey;
    // When filled, this needs one entry for each floor, because the test reads both lists with the
    // same i.
    std::vector<int> documents;  // empty: each key plays its own document
    std::vector<std::string> floors;
    int decoration;
    float deathHight;
};

std::string Floor(const std::string& shortForm) {
    // Water has no scene number, so it must be caught before the slicing below, which would take
    // "a" as its scene and "er" as its plane.
    if (shortForm == "Water") return "Floor/Water";
    // The scene is the single character at position 1 and the plane is all from position 3:
    // "s1-01" gives "1" and "01". A scene number of two digits would not fit this form.
    return "Floor/Plane_scene" + shortForm.substr(1, 1) + "_lain_" + shortForm.substr(3);
}

// Groups must stay in ascending order without gaps, each starting where the one before ends: 1021
// plus four floors leads to 1025, and 1025 plus its one floor to 1026. The test compares by
// position, so a missing floor would shift each later row.
std::vector<Group> Sheet() {
    const std::vector<std::string> s1 = {"s1-01", "s1-02", "s1-03", "s1-01", "s1-02"};
    const std::vector<std::string> s1b = {"s1-01", "s1-03", "s1-02", "s1-01", "s1-03"};
    const std::vector<std::string> s2 = {"s2-01", "s2-02", "s2-03", "s2-01", "s2-02"};
    const std::vector<std::string> s3 = {"s3-01", "s3-02", "s3-03", "s3-01", "s3-02"};
    const std::vector<std::string> s3short = {"s3-01", "s3-02", "s3-03", "s3-01"};
    const std::vector<std::string> s4 = {"s4-01", "s4-02", "s4-03", "s4-01", "s4-02"};
    const std::vector<std::string> s6 = {"s6-02", "s6-01", "s6-03", "s6-01", "s6-02"};
    const std::vector<int> mixed = {1003, 1032, 1033, 1004, 1035};
    return {
        {1001, {}, s1, 1, 0},
        {1006, {}, s2, 2, 0},
        {1011, {}, s3, 3, 0},
        {1016, {}, s4, 4, 0},
        {1021, {}, s3short, 3, 0},
        {1025, {1025}, {"Water"}, 3, -70},
        {1026, {}, s6, 6, 0},
        {1031, mixed, s1b, 1, 0},
        {1036, {1006, 1007, 1008, 1009, 1010}, s2, 2, 0},
        {1041, {1011, 1012, 1013, 1014, 1015}, s3, 3, 0},
        {1046, {1016, 1017, 1018, 1019, 1020}, s4, 4, 0},
        {1051, {1021, 1022, 1023, 1024}, s3short, 3, 0},
        {1055, {1025}, {"Water"}, 3, -70},
        {1056, {1026, 1027, 1028, 1029, 1030}, s6, 6, 0},
        {1061, mixed, s1b, 1, 0},
        {1066, {1001, 1002, 1003, 1004, 1005}, s1, 1, 0},
        {1071, {1006, 1007, 1008, 1009, 1010}, s2, 2, 0},
        {1076, {1011, 1012, 1013, 1014, 1015}, s3, 3, 0},
        {1081, {1016, 1017, 1018, 1019, 1020}, s4, 4, 0},
        {1086, {1021, 1022, 1023, 1024}, s3short, 3, 0},
        {1090, {1025}, {"Water"}, 3, -70},
        {1091, {1026, 1027, 1028, 1029, 1030}, s6, 6, 0},
        {1096, mixed, s1b, 1, 0},
    };
}

TEST(LevelConfig, EveryRowMatchesTheSheetInAscendingKeyOrder) {
    const auto& rows = LevelConfig::Dic();
    ASSERT_EQ(rows.size(), 100u);
    // n counts rows across all groups and is not reset between them, while i starts again in each
    // group.
    size_t n = 0;
    for (const Group& group : Sheet()) {
        for (size_t i = 0; i < group.floors.size(); ++i, ++n) {
            // A sheet longer than the table stops the test here, before rows[n] reads past the
            // end.
            ASSERT_LT(n, rows.size());
            const LevelConfig& row = rows[n];
            const int key = group.firstKey + static_cast<int>(i);
            SCOPED_TRACE("key " + std::to_string(key));
            EXPECT_EQ(row.key, std::to_string(key));
            // Key 1038 is i = 2 in the group at 1036, so it expects document 1008; key 1003 has an
            // empty list and expects its own number.
            EXPECT_EQ(row.jsonIndex, std::to_string(group.documents.empty() ? key : group.documents[i]));
            EXPECT_EQ(row.index, key - 1000);
            EXPECT_FALSE(row.isIncise);
            EXPECT_EQ(row.deathHight, group.deathHight);
            EXPECT_EQ(row.startObj, Floor(group.floors[i]));
            EXPECT_EQ(row.endObj, "");
            EXPECT_EQ(row.decoration, group.decoration);
        }
    }
    // The loop checks as many rows as the sheet has, so a sheet that is too short would leave the
    // table's last rows unchecked; this count catches that.
    EXPECT_EQ(n, 100u) << "the sheet itself must cover 1001 to 1100";
    EXPECT_EQ(rows[0].key, "1001");
    EXPECT_EQ(rows[99].key, "1100");
}

TEST(LevelConfig, LookupsByLevelKey) {
    ASSERT_NE(LevelConfig::Tem("1100"), nullptr);
    // 1100 is the fifth key of the group at 1096, and the fifth entry of mixed is 1035.
    EXPECT_EQ(LevelConfig::Tem("1100")->jsonIndex, "1035");
    EXPECT_EQ(LevelConfig::Tem("1031")->jsonIndex, "1003");
    EXPECT_EQ(LevelConfig::Tem("1034")->jsonIndex, "1004");
    EXPECT_EQ(LevelConfig::Tem(1101), nullptr);
    EXPECT_EQ(LevelConfig::Tem("1101"), nullptr);
    EXPECT_EQ(LevelConfig::Tem(""), nullptr);
    EXPECT_EQ(LevelConfig::Tem("1000"), nullptr);
    // Comparing pointers shows that the number and the text form find the very same row, not two
    // equal ones.
    EXPECT_EQ(LevelConfig::Tem(1001), LevelConfig::Tem("1001"));
    EXPECT_EQ(LevelConfig::Tem(std::string("1055"))->startObj, "Floor/Water");
    // 100 is how the keys 1001 to 1009 begin, so the empty result shows that leading digits alone
    // do not match.
    EXPECT_TRUE(LevelConfig::Lis(100).empty());
    EXPECT_EQ(LevelConfig::Lis(1001).size(), 1u);
    const std::vector<const LevelConfig*> all = LevelConfig::Lis();
    ASSERT_EQ(all.size(), 100u);
    EXPECT_EQ(all.front()->key, "1001");
    EXPECT_EQ(all.back()->key, "1100");
}

}  // namespace
