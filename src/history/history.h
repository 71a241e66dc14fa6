#pragma once
// The picture as a history: the steps the user took, in order, with a place among them up to
// which they are done (undo moves it back, redo forward), and what a replay needs to make the
// charge table and the canvas of any place again.
//
// A drag moves (or removes) a charge as if it had been placed where it was let go: every step
// before the drag is played again with the charge at its new place, the table's order kept.
// A replay therefore resolves the drags first, and starts from a kept picture (a checkpoint)
// only where no later drag reaches back before it.
//
// Memory stays bounded: the steps hold no pictures, at most kMaxCheckpoints pictures are kept
// to make replays short, and past kKeptSteps steps the oldest are folded into the picture the
// history starts from (its base).

#include <cstddef>
#include <cstdint>
#include <vector>

#include "field/canvas.h"
#include "field/ladunek.h"
#include "field/potential_map.h"
#include "history/action.h"
#include "platform/gdi/wintypes.h"

// A charge of the table, with the step that placed it.
struct TableCharge {
    PlacementId id;
    std::int16_t x = 0, y = 0, q = 0;
};
using ChargeTable = std::vector<TableCharge>;

// One step's effect on the table: charges placed (up to the table's limit), removed or loaded,
// and a dragged charge taking the place the drag gives it or leaving the table.
void ApplyToTable(ChargeTable& table, const Action& step);

// The table's charge, last placed first, whose disc (15 pixels across) covers canvas point
// (x, y): its index in the table, or -1.
int PickCharge(const ChargeTable& table, int x, int y);
// Whether a drag let go at canvas point (x, y) removes its charge.
inline bool OffCanvas(int x, int y) {
    return x < 0 || y < 0 || x >= CANVAS_SIDE || y >= CANVAS_SIDE;
}

// The canvas's pixels and the table at one place of the history.
struct HistoryPicture {
    std::vector<COLORREF> canvas;  // empty: a fresh canvas with its grid and the table's charges
    ChargeTable table;
    // The potential map's range, while the canvas shows the map.
    bool has_map_scale = false;
    MapScale map_scale{};
};

class History {
public:
    static constexpr std::size_t kKeptSteps = 10000;  // at least this many can be undone
    static constexpr std::size_t kFoldChunk = 1000;   // folded at a time past kKeptSteps
    static constexpr std::size_t kMaxCheckpoints = 12;
    static constexpr double kCheckpointCost = 0.03;  // seconds of play between checkpoints

    const std::vector<Action>& steps() const { return steps_; }
    // steps()[0, position()) are done.
    std::size_t position() const { return position_; }
    bool CanUndo() const { return position_ > 0; }
    bool CanRedo() const { return position_ < steps_.size(); }
    const Action* UndoStep() const { return CanUndo() ? &steps_[position_ - 1] : nullptr; }
    const Action* RedoStep() const { return CanRedo() ? &steps_[position_] : nullptr; }

    // Numbers a step as the next one would be, without adding it (for a drag in progress).
    Action Numbered(Action step) const;
    // Adds a step after the done ones, dropping the ones that could have been redone; returns
    // it numbered.
    const Action& Push(Action step);
    void StepBack() {
        if (CanUndo()) --position_;
    }
    void StepForward() {
        if (CanRedo()) ++position_;
    }
    // The index of the step with this number; steps().size() when it is not among them.
    std::size_t IndexOf(std::uint64_t serial) const;
    // Everything gone: no steps, the base a fresh canvas without charges.
    void Clear();

    // The table after steps()[0, n), every charge where those steps left it.
    ChargeTable TableAfter(std::size_t n) const;

    // How to make the picture after steps()[0, n), followed by the tentative step if one is
    // given: start from picture (or, when it is null, from a fresh canvas with the charges of
    // fresh_table drawn), then play steps, which are the remaining ones with every charge
    // resolved to where it ends up (drags leave no step of their own; a removed charge is left
    // out of its placing or its load).
    struct Replay {
        const HistoryPicture* picture = nullptr;
        ChargeTable fresh_table;
        std::vector<Action> steps;
        std::size_t from = 0;  // the place the start picture stands for
    };
    Replay PlanReplay(std::size_t n, const Action* tentative = nullptr) const;

    // Checkpoints: the picture after steps()[0, n), kept to start replays from.
    void AddCheckpoint(std::size_t n, HistoryPicture picture);
    bool HasCheckpoint(std::size_t n) const;
    // The time the step at index took to play, counted toward the next checkpoint.
    void SetCost(std::size_t index, double seconds);
    // Whether so much play lies between the last checkpoint before n and n that the picture
    // after n is worth keeping.
    bool WantsCheckpoint(std::size_t n) const;
    std::size_t checkpoints() const { return checkpoints_.size(); }
    void ClearCheckpoints() { checkpoints_.clear(); }

    // Folding: once more than kKeptSteps + kFoldChunk steps are done, the first FoldCount()
    // become the base; the caller makes the picture after them and hands it to Fold.
    bool WantsFold() const;
    std::size_t FoldCount() const { return kFoldChunk; }
    void Fold(std::size_t n, HistoryPicture picture_after);

private:
    struct Checkpoint {
        std::size_t place;
        HistoryPicture picture;
    };
    std::uint64_t SerialAt(std::size_t index, const Action* tentative) const;
    void EvictCheckpoint();
    double CostBetween(std::size_t from, std::size_t to) const;

    std::vector<Action> steps_;
    std::vector<double> costs_;
    std::size_t position_ = 0;
    std::uint64_t next_serial_ = 1;
    HistoryPicture base_;
    std::vector<Checkpoint> checkpoints_;  // in order of place
};
