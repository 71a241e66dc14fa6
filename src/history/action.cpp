#include "history/action.h"

#include <memory>

namespace {

std::vector<ActionType>& Types() {
    static std::vector<ActionType> types;
    return types;
}

}  // namespace

std::string ActionName(const Action& action) {
    switch (action.kind) {
        case ActionKind::Charge: return "wstawienie ładunku";
        case ActionKind::Equipotential: return "linia ekwipotencjalna";
        case ActionKind::FieldLine: return "linia sił pola";
        case ActionKind::AutoFieldLines: return "linie sił pola (automatycznie)";
        case ActionKind::Map: return "poziomice ekwipotencjalne";
        case ActionKind::Stamp: return "strzałka ładunku próbnego";
        case ActionKind::ClearLines: return "usunięcie linii";
        case ActionKind::RemoveLast: return "usunięcie ostatniego ładunku";
        case ActionKind::RemoveAll: return "usunięcie wszystkich ładunków";
        case ActionKind::LoadCharges: return "wczytanie ładunków";
        case ActionKind::Drag:
            return action.removes ? "usunięcie ładunku" : "przesunięcie ładunku";
        case ActionKind::Other:
            if (const ActionType* type = FindActionType(action.word)) return type->name;
            return action.word;
    }
    return {};
}

void RegisterActionType(const ActionType& type) {
    for (ActionType& known : Types())
        if (known.word == type.word) {
            known = type;
            return;
        }
    Types().push_back(type);
}

const ActionType* FindActionType(std::string_view word) {
    for (const ActionType& known : Types())
        if (known.word == word) return &known;
    return nullptr;
}
