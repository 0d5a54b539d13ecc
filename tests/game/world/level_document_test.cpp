// The level document: the exact text the writer produces, the read-through-text
// rules, and documents that must abort the build without harm.

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>

#include "game/world/base_stage.h"
#include "game/world/entities_factory.h"
#include "game/world/level_document.h"
#include "game/world/level_pack.h"
#include "game/world/objects/move_obj.h"
#include "game/world/objects/winnower.h"
#include "tests/game/world/world_fixture.h"

namespace game::testing {
namespace {

// Checks the way of a level from text to objects and back. BaseStage::LoadJson turns a document
// into records in jsonList, EntitiesFactory::Create makes an object for a record's type,
// Deserialization fills it, and WriteJson or GetJson produces text again. The fixture supplies the
// templates and the stage for this. A second group of tests needs no stage: it compares ReadFloat
// with parsing the number's text, first on chosen and random values and then on the shipped
// levels.
constexpr const char* kExample =
    R"({"ObjWidth":"1","RefreshDeathLine":"False","root":[{"sx":1,"sy":1,"sz":1,"rx":0,"ry":0,"rz":0,"px":0,"py":12.5,"pz":0,"isGravity":0,"type":"Coin","isMove":0,"delay":0,"moveSpeed":2,"start":-2,"end":2}]})";

class LevelDocumentTest : public WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        AddEntry("Coin", Obj("MoveObj"));
        AddEntry("Fan", Obj("Winnower"));
        AddEntry("Block", Obj("BaseObj"));
        // The one template written out by hand: it has a BaseObj and no body, which the "rigid
        // body" case among the malformed documents needs.
        AddEntry("Loose", R"({"name":"Loose","components":[{"type":"BaseObj"}]})");
        eng::SceneObject* root = eng::SceneObject::Create("Stage");
        parent = eng::SceneObject::Create("GameObjParent", root->GetTransform())->GetTransform();
        stage = root->AddComponent<BaseStage>();
        stage->GameObjParent = parent;
    }
    // Loads a document into a fresh editor-like stage and builds its objects.
    void Build(std::string_view json) {
        // LoadJson leaves the objects to its caller, so the loop below makes them. A record
        // without a type is looked up under an empty name, and a null from Create skips the
        // record. Earlier children stay, so a second Build in one test adds its objects behind
        // them.
        stage->LoadJson(json);
        for (const eng::Json& record : stage->jsonList) {
            if (BaseObj* obj = EntitiesFactory::Create(eng::JsonTextAt(record, "type").value_or(""), parent)) {
                obj->Deserialization(record);
            }
        }
    }
    eng::Transform* parent = nullptr;
    BaseStage* stage = nullptr;
};

TEST_F(LevelDocumentTest, ExampleDocumentRoundTripsByteForByte) {
    Build(kExample);
    EXPECT_EQ(stage->WriteJson(), kExample);
    // Written again from the objects it built, the text is still the same.
    stage->jsonList.clear();
    // The loop walks a copy of the child list, because DestroyImmediate takes each child out of
    // the parent at once and would change the list under the iteration.
    for (eng::Transform* child : std::vector<eng::Transform*>(parent->Children()))
        eng::DestroyImmediate(child->GetSceneObject());
    Build(std::string(kExample));
    EXPECT_EQ(stage->WriteJson(), kExample);
}

TEST_F(LevelDocumentTest, RotatedObjectsAreWrittenWithTheAnglesTheyWereGiven) {
    const std::string rotated =
        R"({"ObjWidth":"1","RefreshDeathLine":"False","root":[{"sx":1,"sy":1,"sz":1,"rx":30,"ry":45,"rz":12.5,"px":0,"py":3,"pz":0,"isGravity":0,"type":"Block"}]})";
    Build(rotated);
    EXPECT_EQ(stage->WriteJson(), rotated) << "no float noise from the quaternion";
    // Negative angles read back in [0, 360).
    Build(
        R"({"ObjWidth":"1","RefreshDeathLine":"False","root":[{"sx":1,"sy":1,"sz":1,"rx":0,"ry":-90,"rz":0,"px":0,"py":3,"pz":0,"isGravity":0,"type":"Block"}]})");
    // The first block is still under the parent, so the new one is the last child. Its -90 comes
    // back as 360 - 90 = 270, and the comma in the search text makes sure that the number ends
    // there.
    auto* obj = parent->Children().back()->GetSceneObject()->GetComponent<BaseObj>();
    EXPECT_NE(obj->GetJson().find(R"("ry":270,)"), std::string::npos) << obj->GetJson();
}

// Nothing but the position is set here, so the speed of 2 and the range from -2 to 2 in the
// expected record come from the object as the factory made it.
TEST_F(LevelDocumentTest, WritingAFreshCoinGivesTheExampleRecord) {
    auto* coin = dynamic_cast<MoveObj*>(EntitiesFactory::Create("Coin", parent));
    ASSERT_NE(coin, nullptr);
    coin->GetTransform()->SetLocalPosition(eng::Vec3(0, 12.5f, 0));
    EXPECT_EQ(level_doc::WriteDocument(1, false, {coin->GetJson()}), kExample);
}

// An empty root is a valid level, while a missing one or one that is not an array is an error, as
// the malformed documents show.
TEST_F(LevelDocumentTest, EmptyRootLoadsNothingAndWritesAnEmptyArray) {
    Build(R"({"ObjWidth":"2","RefreshDeathLine":"True","root":[]})");
    EXPECT_TRUE(stage->jsonList.empty());
    EXPECT_EQ(stage->WriteJson(), R"({"ObjWidth":"2","RefreshDeathLine":"True","root":[]})");
}

TEST_F(LevelDocumentTest, SettingsAreReadThroughTheirText) {
    struct Case {
        const char* doc;
        float width;
        bool deathLine;
    };
    // The width may be a string or a number, and 1 stands in when it is missing. The death line is
    // on for the exact text "True"; a JSON true reads as that text, but the string "true" in lower
    // case does not match.
    const Case cases[] = {
        {R"({"ObjWidth":"2.5","RefreshDeathLine":"True","root":[]})", 2.5f, true},
        {R"({"ObjWidth":2.5,"RefreshDeathLine":true,"root":[]})", 2.5f, true},
        {R"({"RefreshDeathLine":"true","root":[]})", 1.0f, false},
        {R"({"RefreshDeathLine":"False","root":[]})", 1.0f, false},
        {R"({"root":[]})", 1.0f, false},
    };
    for (const Case& c : cases) {
        BaseStage fresh;
        fresh.LoadJson(c.doc);
        EXPECT_FLOAT_EQ(fresh.objWidth, c.width) << c.doc;
        EXPECT_EQ(fresh.refreshDeathLine, c.deathLine) << c.doc;
    }
    BaseStage untouched;
    // Empty text is accepted and leaves the defaults, unlike broken JSON, which throws.
    untouched.LoadJson("");
    EXPECT_FLOAT_EQ(untouched.objWidth, 1);
}

TEST_F(LevelDocumentTest, MoverKeysFollowTheirOwnRules) {
    // Strings holding numbers are numbers; a JSON true reads as the text "True", not "1".
    Build(R"({"root":[
        {"sx":"1","sy":1,"sz":1,"rx":0,"ry":"90","rz":0,"px":"-3.5","py":1,"pz":0,"type":"Coin","isMove":"1","delay":"0.5","moveSpeed":"x","start":-4,"end":"4"},
        {"sx":1,"sy":1,"sz":1,"rx":0,"ry":0,"rz":0,"px":0,"py":2,"pz":0,"type":"Coin","isMove":true,"delay":3,"moveSpeed":1e40,"start":0,"end":1},
        {"sx":1,"sy":1,"sz":1,"rx":0,"ry":0,"rz":0,"px":0,"py":3,"pz":0,"type":"Coin","delay":7},
        {"sx":1,"sy":1,"sz":1,"rx":0,"ry":0,"rz":0,"px":0,"py":4,"pz":0,"type":"Fan","speed":"fast"}]})");
    ASSERT_EQ(parent->ChildCount(), 4u);
    // Children stand in the order of the records, so index i is the object of record i. The count
    // is asserted first because GetChild needs an existing index.
    auto mover = [&](size_t i) { return parent->GetChild(i)->GetSceneObject()->GetComponent<MoveObj>(); };
    EXPECT_TRUE(mover(0)->isMove);
    EXPECT_FLOAT_EQ(mover(0)->delay, 0.5f);
    EXPECT_FLOAT_EQ(mover(0)->moveSpeed, 0);  // unparsable: 0
    EXPECT_FLOAT_EQ(mover(0)->end, 4);
    EXPECT_NEAR(mover(0)->GetTransform()->LocalEulerAngles().y, 90, 1e-3);
    EXPECT_FLOAT_EQ(mover(0)->GetTransform()->LocalPosition().x, -3.5f);
    EXPECT_FALSE(mover(1)->isMove);
    // The value of "isMove" is read as false here, yet the delay is taken: it is the presence of
    // the key that lets the delay through. The third record has no such key, and its 7 is ignored.
    EXPECT_FLOAT_EQ(mover(1)->delay, 3);
    EXPECT_FLOAT_EQ(mover(1)->moveSpeed, 0);  // beyond the float range: 0
    EXPECT_FLOAT_EQ(mover(2)->delay, 0);      // no "isMove": the template's delay stays
    EXPECT_FLOAT_EQ(parent->GetChild(3)->GetSceneObject()->GetComponent<Winnower>()->speed, 0);
}

TEST_F(LevelDocumentTest, GravityOneMakesTheBodyFallAlongY) {
    Build(R"({"root":[{"sx":1,"sy":1,"sz":1,"rx":0,"ry":0,"rz":0,"px":0,"py":2,"pz":0,"isGravity":1,"type":"Block"},
                      {"sx":1,"sy":1,"sz":1,"rx":0,"ry":0,"rz":0,"px":0,"py":3,"pz":0,"isGravity":"0","type":"Block"}]})");
    auto* falling = parent->GetChild(0)->GetSceneObject()->GetComponent<BaseObj>();
    EXPECT_TRUE(falling->isGravity);
    EXPECT_FALSE(falling->rig->IsKinematic());
    EXPECT_TRUE(falling->rig->UseGravity());
    EXPECT_EQ(falling->rig->Constraints(), 122);
    auto* still = parent->GetChild(1)->GetSceneObject()->GetComponent<BaseObj>();
    // The string "0" counts as the number 0. On writing, the flag comes out as a bare 0 or 1,
    // whichever form it was read from.
    EXPECT_FALSE(still->isGravity);
    EXPECT_TRUE(still->rig->IsKinematic());  // the template's settings stay
    EXPECT_NE(still->GetJson().find("\"isGravity\":0"), std::string::npos);
    EXPECT_NE(falling->GetJson().find("\"isGravity\":1"), std::string::npos);
}

TEST_F(LevelDocumentTest, NumbersAreWrittenInTheGeneralFormat) {
    auto* block = EntitiesFactory::Create("Fan", parent);
    auto* fan = dynamic_cast<Winnower*>(block);
    ASSERT_NE(fan, nullptr);
    // Numbers keep up to seven significant digits, so 12345678 becomes 1.234568E+07. Small values
    // stay in plain form down to 0.0001, and 0.00001 switches to 1E-05, with a sign and two digits
    // in the exponent.
    const std::pair<float, const char*> cases[] = {
        {1, "1"},
        {-2, "-2"},
        {0.4f, "0.4"},
        {12.5f, "12.5"},
        {359.9999f, "359.9999"},
        {0.0001f, "0.0001"},
        {0.00001f, "1E-05"},
        {12345678, "1.234568E+07"},
        {-0.5f, "-0.5"},
    };
    for (const auto& [value, text] : cases) {
        fan->speed = value;
        const std::string json = fan->GetJson();
        // The closing brace makes the match exact, as otherwise "1" would also be found at the
        // start of "12.5". It also requires speed to be the last key of the record.
        EXPECT_NE(json.find(std::string(",\"speed\":") + text + "}"), std::string::npos) << json;
    }
}

TEST_F(LevelDocumentTest, TypeIsTheSceneNameWithoutItsSuffix) {
    const std::pair<const char*, const char*> cases[] = {
        {"Coin", "Coin"}, {"Coin(Clone)", "Coin"}, {"Coin (3)", "Coin"}, {"  Coin  ", "Coin"}, {"(x)", ""},
    };
    // The name is cut at the opening bracket and then trimmed: "Coin (3)" becomes "Coin " and then
    // "Coin". A name that starts with the bracket leaves an empty type.
    for (const auto& [scene, type] : cases) EXPECT_EQ(level_doc::TypeNameOf(scene), type) << scene;
    BaseObj* obj = EntitiesFactory::Create("Block", parent);
    obj->GetSceneObject()->SetName("Block (2)");
    EXPECT_NE(obj->GetJson().find(R"("type":"Block")"), std::string::npos);
    // A name that is not UTF-8 still gives a document that reads back.
    obj->GetSceneObject()->SetName(std::string("Blo") + "\xff" + "ck");
    EXPECT_TRUE(eng::ParseJson(obj->GetJson()).has_value());
}

TEST_F(LevelDocumentTest, MalformedDocumentsAbortWithTheirError) {
    struct Case {
        const char* doc;
        const char* message;
    };
    // Each document is paired with a fragment its error message must contain. The value 1e39 is a
    // valid double but lies beyond the float range, about 3.4e38, so it is refused for a position
    // or the width, whereas a mover's speed beyond that range quietly becomes 0.
    const Case cases[] = {
        {R"({"root":[)", "not valid JSON"},
        {R"([1,2])", "not a JSON object"},
        {R"({"ObjWidth":"1"})", "no \"root\""},
        {R"({"root":{}})", "no \"root\""},
        {R"({"ObjWidth":"wide","root":[]})", "ObjWidth"},
        {R"({"ObjWidth":"1e39","root":[]})", "ObjWidth"},
        {R"({"root":[{"sx":1,"sy":1,"sz":1,"rx":0,"ry":0,"rz":0,"px":0,"py":1,"type":"Block"}]})", "\"pz\""},
        {R"({"root":[{"sx":1,"sy":1,"sz":"big","rx":0,"ry":0,"rz":0,"px":0,"py":1,"pz":0,"type":"Block"}]})", "\"sz\""},
        {R"({"root":[{"sx":1,"sy":1,"sz":1,"rx":0,"ry":0,"rz":0,"px":1e39,"py":1,"pz":0,"type":"Block"}]})", "\"px\""},
        {R"({"root":[{"sx":1,"sy":1,"sz":1,"rx":0,"ry":0,"rz":0,"px":0,"py":1,"pz":0,"isGravity":1,"type":"Loose"}]})",
         "rigid body"},
    };
    for (const Case& c : cases) {
        BaseStage fresh;
        fresh.GameObjParent = parent;
        // Loading and building both sit inside the try, since an error may come from LoadJson or
        // from filling an object. An exception of another type is not caught here and fails the
        // test through the framework.
        try {
            fresh.LoadJson(c.doc);
            for (const eng::Json& record : fresh.jsonList) {
                if (BaseObj* obj = EntitiesFactory::Create(eng::JsonTextAt(record, "type").value_or(""), parent)) {
                    obj->Deserialization(record);
                }
            }
            ADD_FAILURE() << "no error for " << c.doc;
        } catch (const LevelDocumentError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

// ReadFloat reads numbers without making their text where it can; what it reads
// must be what the text gives, to the bit (the stored solutions replay physics
// built from these floats).
std::optional<uint32_t> BitsThroughText(const eng::Json& record, std::string_view key) {
    // This is the reference reading: the value is turned into text and that text is parsed once to
    // a float. A missing key, unusable text or a number out of range gives no value.
    std::optional<std::string> text = eng::JsonTextAt(record, key);
    std::optional<float> value = text ? level_doc::ParseFiniteFloat(*text) : std::nullopt;
    if (!value) return std::nullopt;
    // Bits are compared instead of floats because 0 and -0 are equal as numbers but differ in
    // their sign bit.
    return std::bit_cast<uint32_t>(*value);
}
std::optional<uint32_t> BitsRead(const eng::Json& record, std::string_view key) {
    try {
        // ReadFloat reports a bad value by throwing. Turning that into an empty result lets a
        // refusal here match a refusal on the text path, so the tests also check that both accept
        // the same input.
        return std::bit_cast<uint32_t>(level_doc::ReadFloat(record, key));
    } catch (const LevelDocumentError&) {
        return std::nullopt;
    }
}

TEST(LevelDocumentNumbers, ReadingIsBitForBitTheTextsReading) {
    const char* cases[] = {"0",
                           "-0",
                           "0.0",
                           "-0.0",
                           "1",
                           "-2",
                           "0.1",
                           "12.5",
                           "359.9999",
                           "1e-320",
                           "-1e-320",
                           "1e-45",
                           "1.4e-45",
                           "1.17549435e-38",
                           "1.1754942e-38",
                           "3.4028235e38",
                           "3.4028236e38",
                           "1e39",
                           "-1e39",
                           "16777216",
                           "16777217",
                           "16777219",
                           "-16777217",
                           "9007199254740993",
                           "18446744073709551615",
                           "-9223372036854775808",
                           "1.00000005960464477539",
                           "1.0000000596046448",
                           "1.000000178813934326171875",
                           "0.30000000000000004",
                           "2.5e-8",
                           "123456789012345678901234567890",
                           "\"12.5\"",
                           "\" 7 \"",
                           "\"1e-320\"",
                           "\"abc\"",
                           "\"\"",
                           "true",
                           "null",
                           "[1]",
                           "{}"};
    for (const char* c : cases) {
        // The fragment is pasted into the document as it stands, so the JSON parser decides its
        // type: 12.5 becomes a number and "12.5" with quotes a string.
        const eng::Json record = eng::Json::parse(std::string(R"({"v":)") + c + "}");
        // 16777217 is 2^24 + 1, halfway between the floats 16777216 and 16777218, so it shows how
        // a tie is rounded. For entries such as "abc" or 1e39 both sides are empty, and that
        // counts as agreement.
        EXPECT_EQ(BitsRead(record, "v"), BitsThroughText(record, "v")) << c;
        // The lenient reading gives a value even for null, a list or an object, so callers get a
        // number where ReadFloat would throw.
        EXPECT_EQ(level_doc::ReadFloatLenient(record, "v").has_value(), true) << c;
    }
    // Doubles on and beside the midpoints between floats, where rounding twice
    // (to double, then to float) and rounding the text once can part.
    std::mt19937_64 random(23);
    for (int i = 0; i < 5000; ++i) {
        // The bit patterns run from 0x00800000 to 0x7f7fffff, which are the positive normal floats
        // up to the largest finite one; infinity and NaN start just above.
        const float f = std::bit_cast<float>(static_cast<uint32_t>(random() % 0x7f000000u) + 0x00800000u);
        // nextafter steps towards 1e30, so above that value it goes down and the largest float
        // does not step to infinity. The midpoint needs one bit more than a float has, and a
        // double holds it exactly.
        const double midpoint = (static_cast<double>(f) + static_cast<double>(std::nextafter(f, 1e30f))) / 2;
        // Five doubles per round: the tie, its nearest neighbour on either side, the float itself
        // and a random pattern. The shift by 2 clears the sign and the top exponent bit, so the
        // last one is finite, not negative and below 2.
        for (double d : {midpoint, std::nextafter(midpoint, 0.0), std::nextafter(midpoint, 1e300),
                         static_cast<double>(f), std::bit_cast<double>(random() >> 2)}) {
            eng::Json record = eng::Json::object();
            record["v"] = d;
            ASSERT_EQ(BitsRead(record, "v"), BitsThroughText(record, "v")) << eng::FormatRoundTrip(d);
        }
    }
}

TEST(LevelDocumentNumbers, EveryShippedDocumentReadsAsThroughItsText) {
    namespace fs = std::filesystem;
    std::map<std::string, std::string> documents;
    const fs::path source(CORVELLE_SOURCE_DIR);
    std::ifstream packFile(source / "assets/Resources/OfficialJson.bytes", std::ios::binary);
    const std::vector<uint8_t> pack{std::istreambuf_iterator<char>(packFile), {}};
    ASSERT_TRUE(ReadLevelPack(pack, documents));
    for (const char* folder : {"levels/official", "levels/samples"}) {
        for (const auto& entry : fs::directory_iterator(source / folder)) {
            if (entry.path().extension() != ".json") continue;
            std::ifstream in(entry.path(), std::ios::binary);
            // Files are stored under their full path, so equal file names in the two folders do
            // not replace each other.
            documents[entry.path().string()] = std::string{std::istreambuf_iterator<char>(in), {}};
        }
    }
    // Without a lower limit the loops below would pass on an empty set, for instance after a
    // folder had lost its files.
    ASSERT_GT(documents.size(), 50u);
    size_t numbers = 0;
    for (const auto& [name, text] : documents) {
        const std::optional<eng::Json> doc = eng::ParseJson(text);
        if (!doc || !doc->contains("root")) continue;
        for (const eng::Json& record : (*doc)["root"]) {
            if (!record.is_object()) continue;
            for (const auto& [key, value] : record.items()) {
                // Keys are not filtered by name, so strings such as the type go through as well.
                // Both readings refuse those, and the comparison holds for them too.
                if (!value.is_number() && !value.is_string()) continue;
                ASSERT_EQ(BitsRead(record, key), BitsThroughText(record, key)) << name << " " << key << " " << value;
                std::optional<float> lenient = level_doc::ReadFloatLenient(record, key);
                // Where the strict reading has no value, the lenient one must give exactly +0,
                // whose bits are all zero; -0 would fail here.
                ASSERT_EQ(std::bit_cast<uint32_t>(*lenient), BitsThroughText(record, key).value_or(0u))
                    << name << " " << key;
                ++numbers;
            }
        }
    }
    // The count guards the skips above: if the documents stopped parsing or lost their root, the
    // comparisons would drop out silently and this line would fail.
    EXPECT_GT(numbers, 10000u);
}

}  // namespace
}  // namespace game::testing
