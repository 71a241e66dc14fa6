// Cursors, icons and menus from a module's compiled-in resources.

#include <cstring>
#include <map>
#include <memory>

#include "platform/user/host.h"
#include "platform/user/resources_access.h"
#include "platform/user/window_object.h"

namespace {

// One object per resource, made on first use and kept for the run, so that loading the same
// cursor twice gives the same handle.
template <class Object, class Resource>
Object* Cached(const Resource* resource) {
    // Each pair of template arguments has its own map, keyed by the resource's address, not its
    // name or number. The map owns the objects, so callers must not delete a handle.
    static std::map<const Resource*, std::unique_ptr<Object>> cache;
    auto& slot = cache[resource];
    if (!slot) {
        slot = std::make_unique<Object>();
        // Only the pointer is stored, so the resource must outlive the handle.
        slot->resource = resource;
    }
    return slot.get();
}

// The two objects are static, so repeated calls return the same handles; any other id gives null.
CursorObject* SystemCursor(int id) {
    static CursorObject arrow{nullptr, IDC_ARROW};
    static CursorObject wait{nullptr, IDC_WAIT};
    if (id == IDC_ARROW) return &arrow;
    if (id == IDC_WAIT) return &wait;
    return nullptr;
}

// A name given as a number has a null name and so matches nothing here. The comparison is
// case-sensitive.
bool NameMatches(const char* have, const ResourceName& want) {
    return have && want.name && std::strcmp(have, want.name) == 0;
}

HCURSOR g_current_cursor = nullptr;

}  // namespace

HCURSOR LoadCursor(HINSTANCE instance, ResourceName name) {
    // Without an instance only the system cursors can be had, and only by number: IDC_WAIT gives
    // the wait cursor, while a text name gives null.
    if (!instance) return name.name ? nullptr : SystemCursor(name.id);
    if (name.name) return nullptr;  // the program's cursors are numbered
    // Null entries are skipped, and the first cursor with the number wins.
    for (const CursorResource* resource : instance->cursors)
        if (resource && resource->id == name.id) return Cached<CursorObject>(resource);
    return nullptr;
}

HICON LoadIcon(HINSTANCE instance, ResourceName name) {
    if (!instance) {
        static IconObject application{nullptr, IDI_APPLICATION};
        // The conditional applies to both tests together: the request must be a number and equal
        // IDI_APPLICATION, otherwise the result is null.
        return !name.name && name.id == IDI_APPLICATION ? &application : nullptr;
    }
    for (const IconResource* resource : instance->icons)
        if (resource && NameMatches(resource->name, name)) return Cached<IconObject>(resource);
    return nullptr;
}

HMENU LoadMenu(HINSTANCE instance, ResourceName name) {
    if (!instance) return nullptr;
    for (const MenuResource* resource : instance->menus)
        if (resource && NameMatches(resource->name, name)) return Cached<MenuObject>(resource);
    return nullptr;
}

HCURSOR SetCursor(HCURSOR cursor) {
    // Asked through GetCursor because g_current_cursor is still null before first use, and before
    // the assignment below, which would overwrite the old shape.
    HCURSOR previous = GetCursor();
    if (!cursor) return previous;
    g_current_cursor = cursor;
    CurrentHost().set_cursor(cursor);
    return previous;
}

HCURSOR GetCursor() {
    // Fills in the arrow on first use without calling the host; only SetCursor does that.
    if (!g_current_cursor) g_current_cursor = SystemCursor(IDC_ARROW);
    return g_current_cursor;
}

const CursorResource* CursorPicture(HCURSOR cursor) { return cursor ? cursor->resource : nullptr; }
// A null handle gives 0 too, so 0 alone does not prove that the cursor is one of the program's
// own.
int SystemCursorId(HCURSOR cursor) { return cursor ? cursor->system_id : 0; }
const IconResource* IconPicture(HICON icon) { return icon ? icon->resource : nullptr; }
int SystemIconId(HICON icon) { return icon ? icon->system_id : 0; }
const MenuResource* MenuTemplate(HMENU menu) { return menu ? menu->resource : nullptr; }
