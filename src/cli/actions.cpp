#include "cli/actions.h"

#include <charconv>
#include <cstdint>
#include <limits>

#include "app/mainwnd.h"
#include "cli/shown.h"

namespace {

// "+1 ładunek elementarny": tool 1 with NewQ = +1.
constexpr int kChargePlus1 = CM_CHARGE_FIRST + 4;

// The charge menu offers +5..+1 as 100..104 and -1..-5 as 105..109; 0 when Q is not on it.
int ChargeCommand(int q) {
    if (q >= 1 && q <= 5) return CM_CHARGE_FIRST + 5 - q;
    if (q <= -1 && q >= -5) return CM_CHARGE_FIRST + 4 - q;
    return 0;
}

bool ParsePoint(std::string_view text, ActionArguments& out, std::string& reason) {
    if (ParseWords(text, 2, out.numbers)) return true;
    reason = "expects X,Y, two integers from -32768 to 32767, not " + Quoted(text);
    return false;
}

bool ParsePointCharge(std::string_view text, ActionArguments& out, std::string& reason) {
    if (ParseWords(text, 3, out.numbers)) return true;
    reason = "expects X,Y,Q, three integers from -32768 to 32767, not " + Quoted(text);
    return false;
}

// The user chooses the charge from the menu and clicks; a charge the menu does not offer is
// given to the window's NewQ after the +1 command has chosen the tool.
bool PlayCharge(ActionTarget& target, const ActionArguments& a) {
    int q = a.numbers[2];
    int command = ChargeCommand(q);
    target.command(command != 0 ? command : kChargePlus1);
    if (command == 0) target.window().NewQ = static_cast<std::int16_t>(q);
    return target.click_canvas(a.numbers[0], a.numbers[1]);
}

bool PlayEquipotential(ActionTarget& target, const ActionArguments& a) {
    target.command(CM_VLINES);
    return target.click_canvas(a.numbers[0], a.numbers[1]);
}

template <int Command>
bool PlayCommand(ActionTarget& target, const ActionArguments&) {
    target.command(Command);
    return true;
}

}  // namespace

const std::vector<ActionEntry>& Actions() {
    static const std::vector<ActionEntry> table = {
        {"--charge", "X,Y,Q", "place a charge of Q elementary charges at (X, Y)",
         ParsePointCharge, PlayCharge},
        {"--equipotential", "X,Y", "trace the equipotential line through (X, Y)", ParsePoint,
         PlayEquipotential},
        {"--clear-lines", nullptr, "remove every drawn line, keep the charges", nullptr,
         PlayCommand<CM_CLEAR>},
        {"--remove-last", nullptr, "remove the charge placed last", nullptr,
         PlayCommand<CM_REMOVELASTQ>},
        {"--remove-all", nullptr, "remove every charge", nullptr, PlayCommand<CM_REMOVEALLQ>},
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
