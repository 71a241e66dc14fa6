// The state of the menu's items: greyed or not, and their text, as the program changes them.

#include "platform/user/window_object.h"

namespace {

// Searches depth first, testing an item before its nested list, so when two items share a command
// the first in menu order wins.
const MenuItemResource* Find(const std::vector<MenuItemResource>& items, int command) {
    for (const MenuItemResource& item : items) {
        if (item.command == command) return &item;
        if (const MenuItemResource* inner = Find(item.items, command)) return inner;
    }
    return nullptr;
}

// Command 0 is turned away because separators and items that hold a list carry it; a search for 0
// would stop at the first of those. A null menu, or one without a resource, also gives null.
const MenuItemResource* Item(HMENU menu, UINT command) {
    if (menu == nullptr || menu->resource == nullptr || command == 0) return nullptr;
    for (const MenuPopupResource& popup : menu->resource->popups)
        if (const MenuItemResource* item = Find(popup.items, static_cast<int>(command)))
            return item;
    return nullptr;
}

// Makes the entry on an item's first change and seeds its text from the resource, so greying an
// item does not blank its text. Entries are keyed by command, so items sharing one share their
// state.
MenuObject::ItemState& State(HMENU menu, const MenuItemResource& item) {
    auto [at, made] = menu->changed.try_emplace(item.command);
    if (made) at->second.text = item.text ? item.text : "";
    return at->second;
}

}  // namespace

BOOL EnableMenuItem(HMENU menu, UINT command, UINT enable) {
    const MenuItemResource* item = Item(menu, command);
    if (item == nullptr) return FALSE;
    MenuObject::ItemState& state = State(menu, *item);
    // Only the MF_GRAYED bit counts; MF_ENABLED is 0, so passing it clears the greying.
    const bool greyed = (enable & MF_GRAYED) != 0;
    if (state.greyed == greyed) return TRUE;
    state.greyed = greyed;
    CurrentHost().menu_item_changed(menu, static_cast<int>(command));
    return TRUE;
}

BOOL SetMenuItemText(HMENU menu, UINT command, const char* text) {
    const MenuItemResource* item = Item(menu, command);
    if (item == nullptr || text == nullptr) return FALSE;
    MenuObject::ItemState& state = State(menu, *item);
    if (state.text == text) return TRUE;
    state.text = text;
    CurrentHost().menu_item_changed(menu, static_cast<int>(command));
    return TRUE;
}

BOOL IsMenuItemEnabled(HMENU menu, UINT command) {
    const MenuItemResource* item = Item(menu, command);
    if (item == nullptr) return FALSE;
    auto at = menu->changed.find(item->command);
    // No entry means nothing was ever changed, so the item is enabled. Looking up with find keeps
    // a query from creating an entry.
    return at == menu->changed.end() || !at->second.greyed;
}

const char* GetMenuItemText(HMENU menu, UINT command) {
    const MenuItemResource* item = Item(menu, command);
    if (item == nullptr) return nullptr;
    auto at = menu->changed.find(item->command);
    // Once an entry exists the pointer leads into its string, so a later SetMenuItemText for the
    // same command can invalidate it.
    return at == menu->changed.end() ? item->text : at->second.text.c_str();
}
