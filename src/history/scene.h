#pragma once
// Scenes: a history as a text file (conventionally *.pxs). The first line is
// "poltrax-scene 1"; every later line is one action in the command line's own words, its
// numbers separated by spaces:
//
//   poltrax-scene 1
//   charge 300 400 2              a +2 charge at canvas (300, 400)
//   equipotential 350 400         the equipotential line through (350, 400)
//   field-line 410 380            the field line through (410, 380)
//   auto-field-lines              the automatic field lines
//   map                           the potential map
//   test-charge                   the test-charge tool; its arrow follows the pointer
//   move 340 410                  the pointer to (340, 410)
//   stamp                         a click where the pointer is, with the tool chosen
//   clear-lines / remove-last / remove-all
//   drag 500 420 560 470          the charge under (500, 420) taken to (560, 470)
//   load-charges 2 300 400 2 500 400 -1   the table replaced by 2 charges: x y q each
//   view 100 150                  the view's offsets for the lines after it (150 150 at first)
//
// Empty lines and lines starting with # are left out. A scene is read whole before anything
// of it is played: a line that cannot be read stops the reading with its number and reason.

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "history/history.h"

// What the reading starts from: the table the scene's actions find (with its charges' steps),
// the tool chosen and the charge it places, and the number the first step read will get.
struct SceneStart {
    ChargeTable table;
    int tool = 1;
    int new_q = 1;
    std::uint64_t first_serial = 1;
};

struct SceneError {
    int line = 0;  // 1 the first
    enum class Reason {
        NotAScene,       // the first line is not "poltrax-scene 1"
        UnknownWord,     // text: the word
        MissingNumber,   // text: the word
        ExtraText,       // text: what follows the last number
        NotANumber,      // text: what stands where a number should
        OutOfRange,      // text: the number
        TooManyCharges,  // a 51st charge
        NoPointer,       // a stamp before any pointer position
        TooLong,         // a line longer than a scene line may be
        ReadError,       // the stream failed
    } reason = Reason::NotAScene;
    std::string text;
};

struct SceneContents {
    std::vector<Action> steps;  // numbered from start.first_serial on, in order
    std::optional<SceneError> error;
};

SceneContents ReadScene(std::istream& in, const SceneStart& start);

// The message for a line that could not be read: Polish for the window's box, English for the
// command line.
std::string SceneErrorText(const SceneError& error, bool polish);

// The steps as a scene; base is the table the steps start from (written as a load first when
// it holds charges).
std::string WriteScene(const std::vector<Action>& steps, const ChargeTable& base);
