#pragma once
// One step of the picture's history: a user's action that changed the charge table or the
// canvas, with what it needs to be played again. Points are canvas pixels unless said
// otherwise; an action never holds a picture.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "field/arrow_geometry.h"
#include "files/charge_file.h"

enum class ActionKind : std::uint8_t {
    Charge,          // a charge of q placed at (x, y)
    Equipotential,   // the equipotential line through (x, y)
    FieldLine,       // the field line through (x, y)
    AutoFieldLines,  // the automatic field lines, with the view at (view_x, view_y)
    Map,             // the potential map
    Stamp,           // the test-charge arrow of a pointer at client (x, y), view (view_x, view_y)
    ClearLines,      // every line gone, the charges kept
    RemoveLast,      // the charge placed last removed, with every line
    RemoveAll,       // every charge and line gone
    LoadCharges,     // the table replaced by charges, with every line gone
    Drag,            // a charge taken at (x, y) and let go at (x1, y1)
    Other,           // a kind added by another part of the program: word and numbers
};

// A charge of the table by the step that placed it (a placed charge, or a load with the
// charge's place in the loaded list). Steps are numbered once, in the order they are made,
// and never again, so an identity outlives undo, redo and the folding of old steps.
struct PlacementId {
    std::uint64_t step = 0;
    std::uint32_t slot = 0;
    friend bool operator==(const PlacementId&, const PlacementId&) = default;
};

struct Action {
    ActionKind kind = ActionKind::ClearLines;
    std::int32_t x = 0, y = 0;
    std::int32_t q = 0;
    std::int32_t x1 = 0, y1 = 0;
    std::int32_t view_x = 150, view_y = 150;
    std::vector<ChargePosition> charges;  // LoadCharges
    // Drag: the charge it took, and whether the release off the canvas removed it or where the
    // charge went: its place when taken moved as far as the pointer moved.
    PlacementId target;
    bool removes = false;
    std::int32_t to_x = 0, to_y = 0;
    // Stamp: the figure as it was drawn, used in place of the one its point gives when the
    // charges had changed since the arrow was drawn on the screen (fixed).
    bool fixed = false;
    ArrowFigure figure;
    // Other: the kind's word and its numbers.
    std::string word;
    std::vector<std::int32_t> numbers;
    // The step's number, given when it enters a history.
    std::uint64_t serial = 0;

    static Action Point(ActionKind kind, int x, int y) {
        Action a;
        a.kind = kind;
        a.x = x;
        a.y = y;
        return a;
    }
    static Action Command(ActionKind kind) {
        Action a;
        a.kind = kind;
        return a;
    }
    // A step of a kind added beside the built-in ones (RegisterActionType), without numbers.
    static Action Added(std::string word) {
        Action a;
        a.kind = ActionKind::Other;
        a.word = std::move(word);
        return a;
    }
};

// What the Edycja menu calls the step: "linia ekwipotencjalna" in "Cofnij: linia
// ekwipotencjalna".
std::string ActionName(const Action& action);

// A kind of step added beside the built-in ones: the word a scene writes it with, how many
// numbers follow the word, and its name in the Edycja menu. Registered once, at start-up;
// registering a word again replaces its entry.
struct ActionType {
    std::string word;
    std::size_t numbers = 0;
    std::string name;
};
void RegisterActionType(const ActionType& type);
const ActionType* FindActionType(std::string_view word);
