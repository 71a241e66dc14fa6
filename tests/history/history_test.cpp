// The history model alone: the table its steps leave, how a replay is planned around drags and
// kept pictures, and the folding of old steps that keeps it bounded.

#include <gtest/gtest.h>

#include "history/history.h"

namespace {

Action Charge(int x, int y, int q) {
    Action a = Action::Point(ActionKind::Charge, x, y);
    a.q = q;
    return a;
}

Action DragOf(const TableCharge& c, int dx, int dy, bool removes = false) {
    Action a = Action::Point(ActionKind::Drag, c.x, c.y);
    a.x1 = c.x + dx;
    a.y1 = c.y + dy;
    a.target = c.id;
    a.removes = removes;
    a.to_x = c.x + dx;
    a.to_y = c.y + dy;
    return a;
}

HistoryPicture Picture(COLORREF colour) {
    HistoryPicture p;
    p.canvas.assign(4, colour);
    return p;
}

TEST(HistoryModel, ADragIsResolvedIntoThePlacingBeforeIt) {
    History h;
    h.Push(Charge(100, 100, 1));
    h.Push(Action::Point(ActionKind::Equipotential, 150, 100));
    Action load = Action::Command(ActionKind::LoadCharges);
    load.charges = {{200, 200, 2}, {300, 300, -1}, {400, 400, 3}};
    h.Push(load);
    h.Push(Action::Point(ActionKind::FieldLine, 250, 250));
    const ChargeTable before = h.TableAfter(h.position());
    ASSERT_EQ(before.size(), 3u);
    h.Push(DragOf(before[1], 20, -10));                 // moved
    h.Push(DragOf(before[2], 0, 0, /*removes=*/true));  // removed
    const ChargeTable after = h.TableAfter(h.position());
    ASSERT_EQ(after.size(), 2u);
    EXPECT_EQ(after[1].x, 320);
    EXPECT_EQ(after[1].y, 290);

    const History::Replay plan = h.PlanReplay(h.position());
    ASSERT_EQ(plan.steps.size(), 4u);  // the drags leave no step of their own
    const Action& replayed_load = plan.steps[2];
    ASSERT_EQ(replayed_load.charges.size(), 2u);
    EXPECT_EQ(replayed_load.charges[1], (ChargePosition{320, 290, -1}));
    EXPECT_EQ(plan.steps[3].kind, ActionKind::FieldLine);
}

TEST(HistoryModel, AKeptPictureIsUsedOnlyWhereNoLaterDragReachesBeforeIt) {
    History h;
    h.Push(Charge(100, 100, 1));
    h.Push(Charge(500, 500, -1));
    h.Push(Action::Point(ActionKind::Equipotential, 150, 100));
    h.AddCheckpoint(3, Picture(7));
    h.Push(Action::Point(ActionKind::FieldLine, 120, 100));
    EXPECT_EQ(h.PlanReplay(4).from, 3u);
    EXPECT_EQ(h.PlanReplay(4).steps.size(), 1u);

    // A drag of the first charge goes back before the kept picture: all is played again.
    const ChargeTable table = h.TableAfter(4);
    const Action drag = h.Numbered(DragOf(table[0], 30, 0));
    const History::Replay plan = h.PlanReplay(4, &drag);
    EXPECT_EQ(plan.from, 0u);
    ASSERT_EQ(plan.steps.size(), 4u);
    EXPECT_EQ(plan.steps[0].x, 130);
    // The history itself is untouched by a tentative step.
    EXPECT_EQ(h.steps().size(), 4u);

    // Undone steps keep their pictures; a new step drops those beyond it.
    h.StepBack();
    h.StepBack();
    h.Push(Action::Command(ActionKind::Map));
    EXPECT_FALSE(h.HasCheckpoint(3));
    EXPECT_FALSE(h.CanRedo());
}

TEST(HistoryModel, OldStepsFoldIntoTheStartAndTheirChargesCanStillBeDragged) {
    History h;
    h.Push(Charge(100, 100, 1));
    for (std::size_t k = 0; h.steps().size() <= History::kKeptSteps + History::kFoldChunk; ++k)
        h.Push(Action::Point(ActionKind::FieldLine, 100 + static_cast<int>(k % 300), 200));
    ASSERT_TRUE(h.WantsFold());
    const ChargeTable before = h.TableAfter(h.position());
    h.Fold(h.FoldCount(), Picture(9));
    EXPECT_FALSE(h.WantsFold());
    EXPECT_GE(h.position(), History::kKeptSteps);
    EXPECT_LE(h.steps().size(), History::kKeptSteps + History::kFoldChunk);
    const ChargeTable after = h.TableAfter(h.position());
    ASSERT_EQ(after.size(), 1u);
    EXPECT_EQ(after[0].id, before[0].id);
    // Plain steps start from the folded picture ...
    EXPECT_NE(h.PlanReplay(h.position()).picture, nullptr);
    // ... a drag of a charge placed before the fold from the charges alone, at their place.
    const Action drag = h.Numbered(DragOf(after[0], 50, 0));
    const History::Replay plan = h.PlanReplay(h.position(), &drag);
    EXPECT_EQ(plan.picture, nullptr);
    ASSERT_EQ(plan.fresh_table.size(), 1u);
    EXPECT_EQ(plan.fresh_table[0].x, 150);
}

TEST(HistoryModel, KeptPicturesStayWithinTheirBound) {
    History h;
    for (std::size_t k = 1; k <= 3 * History::kMaxCheckpoints; ++k) {
        h.Push(Action::Point(ActionKind::Equipotential, 0, 0));
        h.SetCost(k - 1, 0.05);
        if (h.WantsCheckpoint(k)) h.AddCheckpoint(k, Picture(1));
    }
    EXPECT_EQ(h.checkpoints(), History::kMaxCheckpoints);
}

}  // namespace
