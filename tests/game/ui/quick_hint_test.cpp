// Toasts: one view opened on first use, lines that stay 1.5 s of real time and
// then rise and fade, a repeated newest text restarting its line, and newer
// lines pushing older ones up.

#include <cmath>

#include "engine/core/time.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "game/ui/quick_hint.h"
#include "tests/game/ui/ui_fixture.h"

namespace game::testing {
namespace {

class QuickHints : public UiFixture {
protected:
    /// Lines standing under the content node (the inactive template excluded).
    int Lines() {
        int n = 0;
        for (eng::Transform* t : QuickHint::slef->cccontentTransform->Children()) {
            n += t->GetSceneObject()->ActiveSelf() && !t->GetSceneObject()->IsDestroying();
        }
        return n;
    }
    static float Y(QuickHintItem* line) { return line->GetTransform()->LocalPosition().y; }
};

TEST_F(QuickHints, TheViewOpensOnFirstUseAboveTheOtherViewsAndOnlyOnce) {
    QuickHint::SetVisible(false);
    EXPECT_FALSE(QuickHint::slef);
    EXPECT_FALSE(UIManager::Inst) << "SetVisible opens nothing";

    UIManager* m = Manager();
    m->OpenWindow<UiTestPanel>();
    QuickHint* hint = QuickHint::Inst();
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(QuickHint::Inst(), hint);
    EXPECT_EQ(m->GetOpenWindow<QuickHint>(), hint);
    ASSERT_TRUE(hint->ccBoard);
    EXPECT_FALSE(hint->ccBoard->ActiveSelf()) << "the line template stays inactive";

    m->OpenWindow<UiTestPanel>();
    QuickHintItem* line = hint->AddContent("Not Enough Money");
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(hint->GetTransform()->GetSiblingIndex(), static_cast<int>(m->windowRoot->ChildCount()) - 1);
    EXPECT_EQ(line->Content(), "Not Enough Money");
    EXPECT_FLOAT_EQ(line->height, 110);
    EXPECT_EQ(Lines(), 1);

    QuickHint::SetVisible(false);
    EXPECT_FALSE(hint->GetSceneObject()->ActiveSelf());
    QuickHint::SetVisible(true);

    // Its destruction forgets it; the next use opens a fresh view.
    hint->Close();
    Frames(1);
    EXPECT_FALSE(QuickHint::slef);
    QuickHint* fresh = QuickHint::Inst();
    ASSERT_NE(fresh, nullptr);
    EXPECT_FALSE(fresh->last);
}

TEST_F(QuickHints, APositionPlacesTheWholeContentNode) {
    QuickHint* hint = QuickHint::Inst();
    eng::RectTransform* content = hint->cccontentTransform.Get();
    hint->AddContent("a", QuickHint::PosOffset::Top);
    EXPECT_EQ(content->AnchorMin(), eng::Vec2(0, 1));
    EXPECT_EQ(content->AnchorMax(), eng::Vec2(1, 1));
    EXPECT_EQ(content->AnchoredPosition(), eng::Vec2(0, -120));
    hint->AddContent("b");
    EXPECT_EQ(content->AnchorMin(), eng::Vec2(0, 0.5f));
    EXPECT_EQ(content->AnchorMax(), eng::Vec2(1, 0.5f));
    EXPECT_EQ(content->AnchoredPosition(), eng::Vec2(0, 20));
}

TEST_F(QuickHints, TheSameNewestTextRestartsItsLineAndAnyOtherAddsOne) {
    QuickHint* hint = QuickHint::Inst();
    QuickHintItem* a = hint->AddContent("A");
    Frames(60);  // 1 s still
    EXPECT_GT(a->hasGoneS, 0.9f);
    EXPECT_EQ(hint->AddContent("A"), a);
    EXPECT_EQ(a->hasGoneS, 0);
    EXPECT_EQ(Lines(), 1);
    Frames(60);  // 1 s after the restart: still standing, fully opaque
    EXPECT_FLOAT_EQ(a->Alpha(), 1);
    EXPECT_EQ(Y(a), 0);

    // A, B, A: the repeat is not of the newest line.
    QuickHintItem* b = hint->AddContent("B");
    QuickHintItem* again = hint->AddContent("A");
    EXPECT_NE(b, a);
    EXPECT_NE(again, a);
    EXPECT_NE(again, b);
    EXPECT_EQ(again->last.Get(), b);
    EXPECT_EQ(b->last.Get(), a);
    EXPECT_EQ(Lines(), 3);
}

TEST_F(QuickHints, ALineStaysStillOnRealTimeThenFadesInTwentyFrames) {
    QuickHint* hint = QuickHint::Inst();
    QuickHintItem* line = hint->AddContent("paused");
    eng::Ref<QuickHintItem> ref(line);
    eng::Time::SetTimeScale(0);  // toasts keep going under the fade transition
    Frames(89);                  // just under 1.5 s
    EXPECT_FLOAT_EQ(line->Alpha(), 1);
    EXPECT_EQ(Y(line), 0);
    for (int i = 0; i < 3 && line->Alpha() == 1; ++i) Frames(1);
    EXPECT_FLOAT_EQ(line->Alpha(), 0.95f);
    EXPECT_FLOAT_EQ(Y(line), 2);
    Frames(18);
    EXPECT_TRUE(ref);
    EXPECT_FALSE(line->IsDestroy);
    Frames(1);
    EXPECT_FALSE(ref) << "gone after 20 fading frames";
    EXPECT_EQ(Lines(), 0);

    // The newest line has faded out: the same text makes a new line.
    QuickHintItem* next = hint->AddContent("paused");
    ASSERT_NE(next, nullptr);
    EXPECT_FALSE(next->IsDestroy);
    EXPECT_FALSE(next->last) << "the faded line no longer links";
    EXPECT_EQ(Lines(), 1);
}

TEST_F(QuickHints, ANewerLinePushesOlderVisibleLinesUpOnItsFirstFrame) {
    QuickHint* hint = QuickHint::Inst();
    QuickHintItem* first = hint->AddContent("first");
    QuickHintItem* second = hint->AddContent("second");
    EXPECT_EQ(Y(first), 0);
    Frames(1);
    EXPECT_FLOAT_EQ(Y(second), 0);
    EXPECT_FLOAT_EQ(Y(first), 110) << "raised by the newer line's height";

    // A third line pushes the second, which pushes the first in turn.
    QuickHintItem* third = hint->AddContent("third");
    Frames(1);
    EXPECT_FLOAT_EQ(Y(third), 0);
    EXPECT_FLOAT_EQ(Y(second), 110);
    EXPECT_FLOAT_EQ(Y(first), 220);

    // Lines already far enough apart stay where they are.
    third->CheakLast();
    EXPECT_FLOAT_EQ(Y(second), 110);
}

TEST_F(QuickHints, AFadingLineIsStillPushedAndATransparentOneEndsTheChain) {
    QuickHint* hint = QuickHint::Inst();
    QuickHintItem* oldest = hint->AddContent("oldest");
    QuickHintItem* middle = hint->AddContent("middle");
    Frames(1);
    ASSERT_FLOAT_EQ(Y(oldest), 110);

    middle->canv->alpha = 0.4f;  // fading
    QuickHintItem* newer = hint->AddContent("newer");
    Frames(1);
    EXPECT_FLOAT_EQ(Y(middle), 110);
    EXPECT_FLOAT_EQ(Y(oldest), 220);

    newer->canv->alpha = 0;  // faded out, not yet destroyed
    QuickHintItem* newest = hint->AddContent("newest");
    Frames(1);
    EXPECT_FLOAT_EQ(Y(newest), 0);
    EXPECT_FLOAT_EQ(Y(newer), 0) << "a transparent line is not pushed";
    EXPECT_FLOAT_EQ(Y(middle), 110) << "and the chain stops there";
}

TEST_F(QuickHints, AMissingLineTemplateGivesNoLine) {
    QuickHint* hint = QuickHint::Inst();
    hint->AddContent("one");
    hint->ccBoard.Reset();
    EXPECT_EQ(hint->AddContent("two"), nullptr);
    EXPECT_FALSE(hint->last);
    EXPECT_EQ(QuickHintItem::Create(nullptr, hint->GetTransform(), nullptr, "x"), nullptr);
}

}  // namespace
}  // namespace game::testing
