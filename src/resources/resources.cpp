/*
 * Gathers the cursors, the icon and the menu behind one static instance handle, built on first
 * call.
 */
#include "resources/resources.h"

HINSTANCE ProgramInstance() {
    static const ModuleResources module{
        {&QCursorResource, &VCursorResource, &ECursorResource, &LCursorResource, &DigCursorResource,
         &HandCursorResource},
        {&ProgramIconResource},
        {&MainMenuResource()},
    };
    return &module;
}
