// The factory: catalogue lookup, clone naming and the level-object component.

#include <gtest/gtest.h>

#include "game/world/entities_factory.h"
#include "game/world/objects/move_obj.h"
#include "tests/game/world/world_fixture.h"

namespace game::testing {
namespace {

class FactoryTest : public WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        parent = eng::SceneObject::Create("GameObjParent")->GetTransform();
        // The offset makes local and world placement differ, so a clone placed in the wrong space
        // is noticed.
        parent->SetPosition(eng::Vec3(0, 10, 0));
    }
    eng::Transform* parent = nullptr;
};

TEST_F(FactoryTest, TheFirstOfTwoEntriesWithOneNameIsUsed) {
    AddEntry("Twin", Obj("BaseObj"));
    // Changes the template just added, so this must come before the next AddEntry, after which
    // back() is the other twin.
    catalogue->gameObjData.back().trans->GetComponent<BaseObj>()->canPrick = PrickType::NotPrick;
    AddEntry("Twin", Obj("BaseObj"));
    catalogue->gameObjData.back().trans->GetComponent<BaseObj>()->canPrick = PrickType::Death;
    EXPECT_EQ(catalogue->FindObjData("Twin"), &catalogue->gameObjData[0]);
    EXPECT_EQ(catalogue->FindObjData("twin"), nullptr);  // names are case-sensitive
    // The two templates differ only in canPrick, so NotPrick proves that the clone came from the
    // first.
    EXPECT_EQ(EntitiesFactory::Create("Twin", parent)->canPrick, PrickType::NotPrick);
}

TEST_F(FactoryTest, ATemplateWithoutALevelObjectGetsAPlainOne) {
    // The template lists no components, so the BaseObj found on the clone must have been added by
    // the factory.
    AddEntry("Rock", R"({"name":"Rock","transform":{"position":[1,2,3],"scale":[2,2,2]}})");
    BaseObj* obj = EntitiesFactory::Create("Rock", parent);
    ASSERT_NE(obj, nullptr);
    EXPECT_STREQ(obj->TypeName(), "BaseObj");
    EXPECT_EQ(obj->canPrick, PrickType::CanPrick);
    EXPECT_TRUE(obj->OnFixed(eng::Vec3(0)));
    // The template's placement is kept relative to the parent.
    EXPECT_EQ(obj->GetTransform()->Parent(), parent);
    // The parent stands at y 10. Had the clone kept its world position instead, its local y would
    // be 2 - 10 = -8.
    EXPECT_EQ(obj->GetTransform()->LocalPosition(), eng::Vec3(1, 2, 3));
    EXPECT_EQ(obj->GetTransform()->LocalScale(), eng::Vec3(2));
    EXPECT_EQ(obj->mTrans.Get(), obj->GetTransform());
}

TEST_F(FactoryTest, ACoinIsNamedCoinAndWrittenAsCoin) {
    AddEntry("Coin", Obj("MoveObj"));
    BaseObj* coin = EntitiesFactory::Create("Coin", parent);
    ASSERT_NE(dynamic_cast<MoveObj*>(coin), nullptr);
    EXPECT_EQ(coin->GetSceneObject()->Name(), "Coin");
    EXPECT_NE(coin->GetJson().find(R"("type":"Coin")"), std::string::npos);
    EXPECT_TRUE(coin->rig);
    // The palette's form takes the entry itself.
    BaseObj* again = EntitiesFactory::Create(catalogue->gameObjData[0], parent);
    EXPECT_EQ(again->GetSceneObject()->Name(), "Coin");
}

TEST_F(FactoryTest, AnUnknownNameGivesNothingAndItsError) {
    EXPECT_EQ(EntitiesFactory::Create("Ghost", parent), nullptr);
    EXPECT_EQ(CountLogs(eng::LogLevel::Error, "Ghost not find at ObjSetting"), 1);
    // The lookup fails before anything is cloned, so no stray node is left under the parent.
    EXPECT_EQ(parent->ChildCount(), 0u);
}

}  // namespace
}  // namespace game::testing
