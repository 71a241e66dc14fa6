#include "cli/actions.h"

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <system_error>

#include "app/mainwnd.h"
#include "base/i18n.h"
#include "cli/shown.h"
#include "field/probe.h"

namespace {

// "+1 ładunek elementarny": tool 1 with NewQ = +1.
constexpr int kChargePlus1 = CM_CHARGE_FIRST + 4;

// The charge menu offers +5..+1 as 100..104 and -1..-5 as 105..109; 0 when Q is not on it.
int ChargeCommand(int q) {
    if (q >= 1 && q <= 5) return CM_CHARGE_FIRST + 5 - q;
    if (q <= -1 && q >= -5) return CM_CHARGE_FIRST + 4 - q;
    return 0;
}

using poltrax::Failure;
using poltrax::Result;

// The failures of the parsers name no step: the caller puts the option before the reason.
Result<> ParsePoint(std::string_view text, ActionArguments& out) {
    if (ParseWords(text, 2, out.numbers)) return {};
    return Failure{
        "", Fill(TrEn("expects X,Y, two integers from -32768 to 32767, not %1"), Quoted(text))};
}

Result<> ParsePointCharge(std::string_view text, ActionArguments& out) {
    if (ParseWords(text, 3, out.numbers)) return {};
    return Failure{
        "", Fill(TrEn("expects X,Y,Q, three integers from -32768 to 32767, not %1"), Quoted(text))};
}

Result<> ParseTwoPoints(std::string_view text, ActionArguments& out) {
    if (ParseWords(text, 4, out.numbers)) return {};
    return Failure{"", Fill(TrEn("expects X0,Y0,X1,Y1, four integers from -32768 to 32767, "
                                 "not %1"),
                            Quoted(text))};
}

// A file name keeps the meaning it has in the folder the command was given in.
Result<> ParseFile(std::string_view text, ActionArguments& out) {
    std::error_code error;
    std::filesystem::path absolute;
    if (!text.empty()) absolute = std::filesystem::absolute(std::filesystem::path(text), error);
    if (text.empty() || error)
        return Failure{"", Fill(TrEn("expects a file name, not %1"), Quoted(text))};
    out.path = absolute.lexically_normal().string();
    return {};
}

// The user chooses the charge from the menu and clicks; a charge the menu does not offer is
// given to the window's NewQ after the +1 command has chosen the tool.
bool PlayCharge(ActionTarget& target, const ActionArguments& a) {
    const int q = a.numbers[2];
    const int command = ChargeCommand(q);
    if (command != 0) {
        target.choose_menu_command(command);
    } else {
        target.choose_menu_command(kChargePlus1,
                                   [q](TMainWnd& w) { w.NewQ = static_cast<std::int16_t>(q); });
    }
    return target.click_canvas(a.numbers[0], a.numbers[1]);
}

bool PlayEquipotential(ActionTarget& target, const ActionArguments& a) {
    target.choose_menu_command(CM_VLINES);
    return target.click_canvas(a.numbers[0], a.numbers[1]);
}

// The readouts of a right-button press at the point, which the window shows, as one line.
bool PlayProbe(ActionTarget& target, const ActionArguments& a) {
    const int x = a.numbers[0], y = a.numbers[1];
    if (!target.right_press_canvas(x, y)) return false;
    TMainWnd& w = target.window();
    const ProbeReading r = ProbeField([&w](int px, int py) { return w.GetGlobalV(px, py); }, x, y);
    char line[160];
    std::snprintf(line, sizeof line, "V=%.9g E=%.9g Ex=%.9g Ey=%.9g", r.V, r.E, r.Ex, r.Ey);
    target.print(line);
    return true;
}

bool PlayReference(ActionTarget& target, const ActionArguments& a) {
    return target.shift_click_canvas(a.numbers[0], a.numbers[1]);
}

// The status line's text for the pointer over the point, reference and map scale included.
bool PlayStatus(ActionTarget& target, const ActionArguments& a) {
    target.print(target.window().StatusText(a.numbers[0], a.numbers[1]));
    return true;
}

bool PlayMove(ActionTarget& target, const ActionArguments& a) {
    return target.move_canvas(a.numbers[0], a.numbers[1]);
}

bool PlayStamp(ActionTarget& target, const ActionArguments&) { return target.click_pointer(); }

// The file command with its dialog answered by the file: whatever the program tells about
// the file ends the run with that text.
template <int Command>
bool PlayFileCommand(ActionTarget& target, const ActionArguments& a) {
    target.choose_file(a.path);
    target.choose_menu_command(Command);
    return true;
}

// The field-line tool, then a click: its integer client point becomes the line's float start.
bool PlayFieldLine(ActionTarget& target, const ActionArguments& a) {
    target.choose_menu_command(CM_ELINES);
    return target.click_canvas(a.numbers[0], a.numbers[1]);
}

// The move tool, then its press on the charge at the first point, a move and the release at
// the second.
bool PlayDrag(ActionTarget& target, const ActionArguments& a) {
    target.choose_menu_command(CM_MOVETOOL);
    return target.drag_canvas(a.numbers[0], a.numbers[1], a.numbers[2], a.numbers[3]);
}

// The scene's steps played after those of the actions before it, as if its actions stood
// there; a line that cannot be read ends the run with its message.
bool PlayScene(ActionTarget& target, const ActionArguments& a) {
    target.window().SceneFileLoad(a.path, false);
    return true;
}

template <int Command>
bool PlayCommand(ActionTarget& target, const ActionArguments&) {
    target.choose_menu_command(Command);
    return true;
}

}  // namespace

const std::vector<ActionEntry>& Actions() {
    static const std::vector<ActionEntry> table = {
        {"--charge", "X,Y,Q", TrEnNoop("place a charge of Q elementary charges at (X, Y)"),
         ParsePointCharge, PlayCharge},
        {"--equipotential", "X,Y", TrEnNoop("trace the equipotential line through (X, Y)"),
         ParsePoint, PlayEquipotential},
        {"--field-line", "X,Y", TrEnNoop("trace the field line through (X, Y), both ways"),
         ParsePoint, PlayFieldLine},
        {"--auto-field-lines", nullptr,
         TrEnNoop("draw the field lines around every charge, nine per unit of charge"), nullptr,
         PlayCommand<CM_AUTOELINES>},
        {"--map", nullptr, TrEnNoop("paint the potential map over the whole canvas"), nullptr,
         PlayCommand<CM_AUTOVLINES>},
        {"--field-arrows", nullptr,
         TrEnNoop("draw arrows of the field every 25 pixels, darker where it is stronger"), nullptr,
         PlayCommand<CM_FIELDARROWS>},
        {"--single-field-lines", nullptr,
         TrEnNoop("draw the field lines from charge to charge, each line once"), nullptr,
         PlayCommand<CM_SINGLEFIELDLINES>},
        {"--clear-lines", nullptr, TrEnNoop("remove every drawn line, keep the charges"), nullptr,
         PlayCommand<CM_CLEAR>},
        {"--remove-last", nullptr, TrEnNoop("remove the charge placed last"), nullptr,
         PlayCommand<CM_REMOVELASTQ>},
        {"--remove-all", nullptr, TrEnNoop("remove every charge"), nullptr,
         PlayCommand<CM_REMOVEALLQ>},
        {"--probe", "X,Y", TrEnNoop("probe with the right button at (X, Y): print V, E, Ex and Ey"),
         ParsePoint, PlayProbe},
        {"--reference", "X,Y",
         TrEnNoop("Shift+click at (X, Y): set the reference point there, or take it away when it "
                  "is there"),
         ParsePoint, PlayReference},
        {"--status", "X,Y",
         TrEnNoop(
             "print the status line for the pointer at (X, Y): point, field, reference, map scale"),
         ParsePoint, PlayStatus},
        {"--test-charge", nullptr,
         TrEnNoop("choose the test charge, whose arrow follows the pointer"), nullptr,
         PlayCommand<CM_TESTCHARGE>},
        {"--move", "X,Y", TrEnNoop("move the pointer to (X, Y)"), ParsePoint, PlayMove},
        {"--stamp", nullptr, TrEnNoop("click where the pointer is, with the tool chosen"), nullptr,
         PlayStamp},
        {"--load", "FILE.ped",
         TrEnNoop("load the charges of a charge file, in place of those placed"), ParseFile,
         PlayFileCommand<CM_FILELOAD>},
        {"--save", "FILE.ped", TrEnNoop("save the charges placed so far to a charge file"),
         ParseFile, PlayFileCommand<CM_FILESAVE>},
        {"--drag", "X0,Y0,X1,Y1",
         TrEnNoop("take the charge at (X0, Y0) with the move tool and let it go at (X1, Y1)"),
         ParseTwoPoints, PlayDrag},
        {"--scene", "FILE.pxs", TrEnNoop("play the steps of a scene file after those before it"),
         ParseFile, PlayScene},
        {"--save-scene", "FILE.pxs", TrEnNoop("save every step so far as a scene file"), ParseFile,
         PlayFileCommand<CM_SCENESAVE>},
    };
    return table;
}

const ActionEntry* FindAction(std::string_view option) {
    for (const ActionEntry& entry : Actions())
        if (option == entry.option) return &entry;
    return nullptr;
}

bool ParseInteger(std::string_view text, int low, int high, int& value) {
    // from_chars takes a minus but no plus; a plus followed by another sign stays malformed.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && (text.front() == '-' || text.front() == '+')) return false;
    }
    if (text.empty()) return false;
    long long parsed = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
    if (error != std::errc() || end != text.data() + text.size()) return false;
    if (parsed < low || parsed > high) return false;
    value = static_cast<int>(parsed);
    return true;
}

bool ParseWords(std::string_view text, std::size_t count, std::vector<int>& values) {
    std::vector<int> read;
    for (;;) {
        std::size_t comma = text.find(',');
        int value = 0;
        if (!ParseInteger(text.substr(0, comma), std::numeric_limits<std::int16_t>::min(),
                          std::numeric_limits<std::int16_t>::max(), value))
            return false;
        read.push_back(value);
        if (comma == std::string_view::npos) break;
        text.remove_prefix(comma + 1);
    }
    if (read.size() != count) return false;
    values = std::move(read);
    return true;
}
