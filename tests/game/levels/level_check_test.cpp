// The level check: each kind's promise (the ball's body meets it, or the pin's
// ray reaches it), solids that overlap, a finish out of reach of a full launch,
// and the shipped documents passing it.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/store/settings_store.h"
#include "game/world/level_check.h"
#include "tests/game/levels/official_levels.h"

namespace game::testing {
namespace {

struct Record {
    std::string type;
    float px = 0, py = 0, pz = 0;
    float sx = 1, sy = 1, sz = 1;
    std::string extra;  ///< mover or fan keys, with their leading comma
};

std::string Num(float v) {
    std::string s = std::to_string(v);
    s.erase(s.find_last_not_of('0') + 1);
    if (s.back() == '.') s.pop_back();
    return s;
}

std::string Document(const std::vector<Record>& records) {
    std::string out = R"({"ObjWidth":"1","RefreshDeathLine":"False","root":[)";
    for (size_t i = 0; i < records.size(); ++i) {
        const Record& r = records[i];
        out += (i ? "," : "") + std::string("{\"sx\":") + Num(r.sx) + ",\"sy\":" + Num(r.sy) + ",\"sz\":" + Num(r.sz) +
               ",\"rx\":0,\"ry\":0,\"rz\":0,\"px\":" + Num(r.px) + ",\"py\":" + Num(r.py) + ",\"pz\":" + Num(r.pz) +
               ",\"isGravity\":0,\"type\":\"" + r.type + "\"" + r.extra + "}";
    }
    return out + "]}";
}

// A plain climb that passes: the pillar up to 30, the finish just above it.
const Record kPillar{"Pillar", 0, 15, 0, 2, 30, 1};
const Record kFinish{"Terminus", 0, 36, -1.5};

class LevelCheckTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::SettingsStore::Install(&store_);
        eng::Log::SetEnabled(false);  // the factory's line for an unknown kind
        world_ = std::make_unique<eng::World>();
        rules_ = GameLevelCheckRules();
    }
    void TearDown() override {
        world_.reset();
        eng::Log::SetEnabled(true);
        eng::SettingsStore::Install(nullptr);
    }
    std::string Check(const std::string& text) const { return FormatLevelProblems(CheckLevelDocument(text, rules_)); }

    eng::SettingsStore store_{""};
    std::unique_ptr<eng::World> world_;
    LevelCheckRules rules_;
};

TEST_F(LevelCheckTest, AFullLaunchClimbsWhatTheLevelsAreBuiltFor) {
    // The level set's measure: a full pull climbs about 10.5 units.
    EXPECT_NEAR(rules_.fullLaunchClimb, 10.6, 0.2);
    EXPECT_FLOAT_EQ(rules_.ballPlaneZ, -6);
}

TEST_F(LevelCheckTest, EachKindIsHeldToWhatItPromises) {
    struct Case {
        const char* what;
        std::vector<Record> records;
        std::string expected;  ///< "" passes; else a piece of the one message
    };
    const std::vector<Case> cases = {
        {"a plain climb", {kPillar, kFinish}, ""},
        {"glass in the ball's plane", {kPillar, {"Glass", 0, 20, -6, 2.4, 0.6, 1}, kFinish}, ""},
        {"glass behind the ball's plane",
         {kPillar, {"Glass", 0, 20, -1, 2.4, 0.6, 1}, kFinish},
         "object 1 (Glass): the ball must strike the pane, but its collider spans z -1.5 to -0.5, out of the "
         "ball's body (z -6.5 to -5.5)"},
        {"a coin moved off the ball's plane",
         {kPillar, {"Coin", 0, 10, 3}, kFinish},
         "object 1 (Coin): the ball must pick"},
        {"a ring in place", {kPillar, {"Torus", 0, 12, 0}, kFinish}, ""},
        {"a ring pushed back", {kPillar, {"Torus", 0, 12, 2}, kFinish}, "object 1 (Torus)"},
        {"metal within the ray", {kPillar, {"MetalBlock", 0, 12, -1, 2.6, 3, 1}, kFinish}, ""},
        {"spikes beyond the ray",
         {kPillar, {"Spike", 0, 12, 5, 2.6, 3, 1}, kFinish},
         "object 1 (Spike): the pin must meet the spikes, but its near face at z 4.5 is beyond the pin's reach (z 4)"},
        {"a block in the ball's plane",
         {kPillar, {"Block", 3, 12, -6}, kFinish},
         "object 1 (Block): the pin must hold in it, but its near face at z -6.5 stands in the ball's body"},
        {"an unknown kind", {kPillar, {"Wood", 0, 12, 0}, kFinish}, "object 1 (Wood): the catalogue has no kind"},
    };
    for (const Case& c : cases) {
        const std::string problems = Check(Document(c.records));
        if (c.expected.empty()) {
            EXPECT_EQ(problems, "") << c.what;
        } else {
            EXPECT_NE(problems.find(c.expected), std::string::npos) << c.what << "\n" << problems;
            EXPECT_EQ(std::count(problems.begin(), problems.end(), '\n'), 1) << c.what << "\n" << problems;
        }
    }
}

TEST_F(LevelCheckTest, SolidsMayTouchButNotOverlap) {
    const Record left{"Block", -1.5, 10, -1, 3, 1, 1};  // x -3 to 0
    struct Case {
        const char* what;
        Record other;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"touching", {"Block", 1.5, 10, -1, 3, 1, 1}, ""},
        {"within the tolerance", {"Block", 1.46, 10, -1, 3, 1, 1}, ""},
        {"overlapping",
         {"Block", 1, 10, -1, 3, 1, 1},
         "object 1 (Block): overlaps object 2 (Block) by 0.5 (solids may overlap by 0.05)"},
        // A mover clear of the block at the start, but its path runs through it.
        {"a mover's path",
         {"Mover", 3, 10, -1, 1, 1, 1, R"(,"isMove":1,"delay":0,"moveSpeed":2,"start":-3,"end":3)"},
         "object 1 (Block): overlaps object 2 (Mover) by 1"},
        {"a standing mover",
         {"Mover", 3, 10, -1, 1, 1, 1, R"(,"isMove":0,"delay":0,"moveSpeed":2,"start":-3,"end":3)"},
         ""},
        // The blades reach 2.5 from the hub: they turn through the block's corner.
        {"a turning fan", {"Fan", 2, 12, -1, 1, 1, 1, R"(,"speed":60)"}, "object 1 (Block): overlaps object 2 (Fan)"},
        // A pop-up's shelf grows out of the wall: built to pass through it.
        {"a pop-up block", {"Popup", -1, 10, 0, 2, 1, 1}, ""},
    };
    for (const Case& c : cases) {
        const std::string problems = Check(Document({kPillar, left, c.other, kFinish}));
        if (c.expected.empty()) {
            EXPECT_EQ(problems, "") << c.what;
        } else {
            EXPECT_NE(problems.find(c.expected), std::string::npos) << c.what << "\n" << problems;
        }
    }
}

TEST_F(LevelCheckTest, TheFinishMustBeWithinAFullLaunchOnceTheBoxesBringItDown) {
    const Record high{"Terminus", 0, 48, -1.5};
    const std::string problems = Check(Document({kPillar, high}));
    EXPECT_NE(problems.find("object 1 (Terminus): the finish starts at y 47"), std::string::npos) << problems;
    EXPECT_NE(problems.find("object 0 (Pillar) (y 30)"), std::string::npos) << problems;

    // Three boxes of 3.5 bring it down by 10.5: within reach.
    std::vector<Record> boxed = {kPillar};
    for (float y : {9.0f, 17.0f, 25.0f}) boxed.push_back({"WoodenBox", 0, y, -1, 2.4, 3.5, 1});
    boxed.push_back(high);
    EXPECT_EQ(Check(Document(boxed)), "");

    // Pinnable only off to the side: nothing under the finish holds the pin.
    const std::string aside = Check(Document({{"Pillar", 6, 15, 0, 2, 30, 1}, kFinish}));
    EXPECT_NE(aside.find("nothing under the finish holds the pin"), std::string::npos) << aside;
    EXPECT_NE(Check(Document({kPillar})).find("level: the level has no finish"), std::string::npos);
}

TEST_F(LevelCheckTest, ADocumentThatCannotBeReadIsOneProblem) {
    EXPECT_EQ(Check(R"({"ObjWidth":"1","root":[{"sx":1)").rfind("level: level document is not valid JSON", 0), 0u);
    const std::string missing = Check(R"({"root":[{"type":"Pillar","sx":1}]})");
    EXPECT_EQ(missing.rfind("level: object 0: ", 0), 0u) << missing;
}

TEST_F(LevelCheckTest, TheShippedDocumentsAndTheSamplesPass) {
    for (const std::string& key : TableDocumentKeys()) EXPECT_EQ(Check(ReadText(OfficialDoc(key))), "") << key;
    for (const char* name : {"sample_compact", "sample_first", "sample_long", "sample_rising", "sample_tower"}) {
        const std::string text =
            ReadText(std::string(CORVELLE_SOURCE_DIR) + "/levels/samples/" + std::string(name) + ".json");
        ASSERT_FALSE(text.empty()) << name;
        EXPECT_EQ(Check(text), "") << name;
    }
}

}  // namespace
}  // namespace game::testing
