/*
 * Gives a step its phrase for the menu and keeps the step kinds added at run time. Built-in kinds
 * get their phrase from a switch, while an added kind is looked up by its word in one list shared
 * by the whole program.
 */
#include "history/action.h"

#include <memory>

#include "base/i18n.h"

namespace {

std::vector<ActionType>& Types() {
    // Built on the first call, so a registration made while other globals are still being set up
    // finds a live list.
    static std::vector<ActionType> types;
    return types;
}

}  // namespace

// The names stand after "Cofnij: " and "Ponów: " in the Edycja menu.
std::string ActionName(const Action& action) {
    switch (action.kind) {
        case ActionKind::Charge: return Tr("wstawienie ładunku");
        case ActionKind::Equipotential: return Tr("linia ekwipotencjalna");
        case ActionKind::FieldLine: return Tr("linia sił pola");
        case ActionKind::AutoFieldLines: return Tr("linie sił pola (automatycznie)");
        case ActionKind::Map: return Tr("poziomice ekwipotencjalne");
        case ActionKind::Stamp: return Tr("strzałka ładunku próbnego");
        case ActionKind::ClearLines: return Tr("usunięcie linii");
        case ActionKind::RemoveLast: return Tr("usunięcie ostatniego ładunku");
        case ActionKind::RemoveAll: return Tr("usunięcie wszystkich ładunków");
        case ActionKind::LoadCharges: return Tr("wczytanie ładunków");
        case ActionKind::Drag:
            return action.removes ? Tr("usunięcie ładunku") : Tr("przesunięcie ładunku");
        case ActionKind::Other:
            if (const ActionType* type = FindActionType(action.word)) return Tr(type->name.c_str());
            // A word that is not registered is shown as it stands.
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
    // Growing the list can move its entries, so a pointer from FindActionType holds only until a
    // new word is registered.
    Types().push_back(type);
}

const ActionType* FindActionType(std::string_view word) {
    for (const ActionType& known : Types())
        if (known.word == word) return &known;
    return nullptr;
}
