/*
 * Keeps the done and undone steps and works out the shortest way to make the picture of a given
 * place again. The table is rebuilt by applying steps to the base table, while a replay first
 * folds the drags into final places and then picks a kept picture to start from. Both rest on
 * serial numbers that rise along the steps and are not reused, and on costs_ staying as long as
 * steps_. Push, Fold and Clear change steps, costs, position and checkpoints together.
 */
#include "history/history.h"

#include <algorithm>
#include <limits>
#include <optional>

#include "base/numbers.h"

namespace {

using poltrax::low16;

// Where a placement ends up after a list of drags: moved, removed, or left alone.
struct FinalPlace {
    PlacementId id;
    bool removed = false;
    std::int16_t x = 0, y = 0;
};

const FinalPlace* Find(const std::vector<FinalPlace>& places, const PlacementId& id) {
    for (const FinalPlace& p : places)
        if (p.id == id) return &p;
    return nullptr;
}

// Each drag carries the full destination, so the last one for a charge replaces the earlier:
// dragged to (40, 40) and then to (90, 20), it has one entry, (90, 20).
void NoteDrag(std::vector<FinalPlace>& places, const Action& drag) {
    FinalPlace place{drag.target, drag.removes, low16(drag.to_x), low16(drag.to_y)};
    for (FinalPlace& p : places)
        if (p.id == drag.target) {
            p = place;
            return;
        }
    places.push_back(place);
}

}  // namespace

void ApplyToTable(ChargeTable& table, const Action& step) {
    switch (step.kind) {
        case ActionKind::Charge:
            // On a full table the step changes nothing. A placed charge has slot 0, the identity
            // PlanReplay looks it up by.
            if (table.size() < static_cast<std::size_t>(MAX_CHARGES))
                table.push_back({{step.serial, 0}, low16(step.x), low16(step.y), low16(step.q)});
            break;
        case ActionKind::RemoveLast:
            if (!table.empty()) table.pop_back();
            break;
        case ActionKind::RemoveAll: table.clear(); break;
        case ActionKind::LoadCharges:
            table.clear();
            for (std::size_t k = 0; k < step.charges.size(); ++k)
                table.push_back({{step.serial, static_cast<std::uint32_t>(k)},
                                 step.charges[k].x,
                                 step.charges[k].y,
                                 step.charges[k].q});
            break;
        case ActionKind::Drag:
            for (std::size_t i = 0; i < table.size(); ++i)
                if (table[i].id == step.target) {
                    if (step.removes) {
                        // Erasing keeps the order of the rest, which RemoveLast and PickCharge
                        // depend on.
                        table.erase(table.begin() + static_cast<std::ptrdiff_t>(i));
                    } else {
                        table[i].x = low16(step.to_x);
                        table[i].y = low16(step.to_y);
                    }
                    break;
                }
            break;
        default: break;
    }
}

// Integers avoid the half pixel: an offset of (7, 2) gives 4 * 53 = 212 and hits, (7, 3) gives 4 *
// 58 = 232 and misses.
int PickCharge(const ChargeTable& table, int x, int y) {
    for (int i = static_cast<int>(table.size()) - 1; i >= 0; --i) {
        const long dx = static_cast<long>(x) - table[i].x;
        const long dy = static_cast<long>(y) - table[i].y;
        // The disc's 15 pixels across: within 7.5 of the centre.
        if (4 * (dx * dx + dy * dy) <= 225) return i;
    }
    return -1;
}

Action History::Numbered(Action step) const {
    step.serial = next_serial_;
    return step;
}

const Action& History::Push(Action step) {
    // The undone steps go first, and with them the checkpoints past position_, which show pictures
    // those steps made. Their numbers are not given out again, so the serials may have gaps but
    // still rise, as the binary search in IndexOf needs. The returned reference lasts until steps_
    // next changes.
    steps_.resize(position_);
    costs_.resize(position_);
    while (!checkpoints_.empty() && checkpoints_.back().place > position_) checkpoints_.pop_back();
    step.serial = next_serial_++;
    steps_.push_back(std::move(step));
    costs_.push_back(0.0);
    ++position_;
    return steps_.back();
}

std::size_t History::IndexOf(std::uint64_t serial) const {
    auto at = std::lower_bound(steps_.begin(), steps_.end(), serial,
                               [](const Action& a, std::uint64_t s) { return a.serial < s; });
    if (at == steps_.end() || at->serial != serial) return steps_.size();
    return static_cast<std::size_t>(at - steps_.begin());
}

// next_serial_ runs on, so a number from before the clearing matches no later step.
void History::Clear() {
    steps_.clear();
    costs_.clear();
    position_ = 0;
    base_ = HistoryPicture{};
    checkpoints_.clear();
}

ChargeTable History::TableAfter(std::size_t n) const {
    ChargeTable table = base_.table;
    n = std::min(n, steps_.size());
    for (std::size_t i = 0; i < n; ++i) ApplyToTable(table, steps_[i]);
    return table;
}

// The serial that divides charges placed before this place from those placed at it or later; past
// the last step it is the tentative step's number or the next one to be given.
std::uint64_t History::SerialAt(std::size_t index, const Action* tentative) const {
    if (index < steps_.size()) return steps_[index].serial;
    if (tentative != nullptr) return tentative->serial;
    return next_serial_;
}

// Take a charge placed by step 1 at (10, 10), a line by step 2, and step 3 dragging the charge to
// (40, 40). A checkpoint at place 2 is refused, since the drag's target, step 1, is older than
// step 3. Without another checkpoint the replay starts from the base and plays the charge at (40,
// 40), then the line.
History::Replay History::PlanReplay(std::size_t n, const Action* tentative) const {
    n = std::min(n, steps_.size());
    // The steps of the replay: the first n, then the tentative one.
    const std::size_t total = n + (tentative != nullptr ? 1 : 0);
    const auto step = [&](std::size_t i) -> const Action& {
        return i < n ? steps_[i] : *tentative;
    };
    std::vector<FinalPlace> places;
    for (std::size_t i = 0; i < total; ++i)
        if (step(i).kind == ActionKind::Drag) NoteDrag(places, step(i));

    // The earliest placement that a drag reaches back to, from each place on: a start at
    // place k is good when every drag after k took a charge placed at k or later.
    const auto good_start = [&](std::size_t k) {
        const std::uint64_t first = SerialAt(k, tentative);
        for (std::size_t i = k; i < total; ++i)
            if (step(i).kind == ActionKind::Drag && step(i).target.step < first) return false;
        return true;
    };

    Replay replay;
    // Going from the latest place back, the first checkpoint that fits leaves the fewest steps to
    // play.
    for (auto it = checkpoints_.rbegin(); it != checkpoints_.rend(); ++it) {
        if (it->place > n || !good_start(it->place)) continue;
        replay.picture = &it->picture;
        replay.from = it->place;
        break;
    }
    if (replay.picture == nullptr) {
        replay.from = 0;
        if (good_start(0)) {
            replay.picture = &base_;
        } else {
            // A drag took a charge of the base, whose pixels show it at its old place. The picture
            // stays null and the base's charges are listed anew at their final places.
            for (const TableCharge& c : base_.table) {
                const FinalPlace* p = Find(places, c.id);
                if (p == nullptr)
                    replay.fresh_table.push_back(c);
                else if (!p->removed)
                    replay.fresh_table.push_back({c.id, p->x, p->y, c.q});
            }
        }
    }
    for (std::size_t i = replay.from; i < total; ++i) {
        // A copy, because the history must keep the step as it was made.
        Action s = step(i);
        if (s.kind == ActionKind::Drag) continue;
        if (s.kind == ActionKind::Charge) {
            if (const FinalPlace* p = Find(places, {s.serial, 0})) {
                if (p->removed) continue;
                s.x = p->x;
                s.y = p->y;
            }
        } else if (s.kind == ActionKind::LoadCharges) {
            std::vector<ChargePosition> kept;
            // k has to be the place in the original list, which ApplyToTable used as the slot;
            // places in kept shift once a charge is left out.
            for (std::size_t k = 0; k < s.charges.size(); ++k) {
                ChargePosition c = s.charges[k];
                if (const FinalPlace* p = Find(places, {s.serial, static_cast<std::uint32_t>(k)})) {
                    if (p->removed) continue;
                    c.x = p->x;
                    c.y = p->y;
                }
                kept.push_back(c);
            }
            s.charges = std::move(kept);
        }
        replay.steps.push_back(std::move(s));
    }
    return replay;
}

bool History::HasCheckpoint(std::size_t n) const {
    for (const Checkpoint& c : checkpoints_)
        if (c.place == n) return true;
    return false;
}

void History::AddCheckpoint(std::size_t n, HistoryPicture picture) {
    // Place 0 needs no checkpoint, because the base stands for it.
    if (n == 0 || n > steps_.size()) return;
    auto at = std::find_if(checkpoints_.begin(), checkpoints_.end(),
                           [n](const Checkpoint& c) { return c.place >= n; });
    if (at != checkpoints_.end() && at->place == n) {
        at->picture = std::move(picture);
        return;
    }
    // Inserting before the first later place keeps the list in order, which EvictCheckpoint and
    // WantsCheckpoint rely on. The eviction that may follow can take the new one too.
    checkpoints_.insert(at, Checkpoint{n, std::move(picture)});
    while (checkpoints_.size() > kMaxCheckpoints) EvictCheckpoint();
}

double History::CostBetween(std::size_t from, std::size_t to) const {
    double sum = 0.0;
    for (std::size_t i = from; i < to && i < costs_.size(); ++i) sum += costs_[i];
    return sum;
}

void History::EvictCheckpoint() {
    // The one whose going lengthens the replays least: the smallest play on both its sides.
    std::size_t best = 0;
    double best_cost = std::numeric_limits<double>::infinity();
    for (std::size_t i = 0; i < checkpoints_.size(); ++i) {
        const std::size_t before = i == 0 ? 0 : checkpoints_[i - 1].place;
        // With checkpoints at 3, 5 and 9, position 12 and every step costing 1, the sums are 5, 6
        // and 7, so the one at 3 goes. After an undo position_ may lie before the last checkpoint,
        // hence the max below.
        const std::size_t after =
            i + 1 < checkpoints_.size() ? checkpoints_[i + 1].place : position_;
        const double cost = CostBetween(before, std::max(after, checkpoints_[i].place));
        if (cost < best_cost) {
            best_cost = cost;
            best = i;
        }
    }
    checkpoints_.erase(checkpoints_.begin() + static_cast<std::ptrdiff_t>(best));
}

void History::SetCost(std::size_t index, double seconds) {
    if (index < costs_.size()) costs_[index] = seconds;
}

bool History::WantsCheckpoint(std::size_t n) const {
    if (n == 0 || n > steps_.size() || HasCheckpoint(n)) return false;
    std::size_t last = 0;
    for (const Checkpoint& c : checkpoints_)
        if (c.place <= n) last = c.place;
    return CostBetween(last, n) >= kCheckpointCost;
}

bool History::WantsFold() const {
    // At 11001 done steps a fold of 1000 leaves 10001 that can still be undone.
    return position_ > kKeptSteps + kFoldChunk && steps_.size() > kFoldChunk;
}

void History::Fold(std::size_t n, HistoryPicture picture_after) {
    n = std::min(n, position_);
    if (n == 0) return;
    // Must come before base_ and steps_ change, as TableAfter reads both. It replaces whatever
    // table the caller passed.
    picture_after.table = TableAfter(n);
    base_ = std::move(picture_after);
    steps_.erase(steps_.begin(), steps_.begin() + static_cast<std::ptrdiff_t>(n));
    costs_.erase(costs_.begin(), costs_.begin() + static_cast<std::ptrdiff_t>(n));
    position_ -= n;
    // Checkpoints at or before n are covered by the new base; after folding 1000 steps, one at
    // place 1500 moves to 500.
    std::vector<Checkpoint> kept;
    for (Checkpoint& c : checkpoints_)
        if (c.place > n) kept.push_back(Checkpoint{c.place - n, std::move(c.picture)});
    checkpoints_ = std::move(kept);
}
