#pragma once
// A window class's message-response table: which handler a message, a menu command or a child's
// notification goes to.

#include <cstddef>

#include "platform/owl/message.h"

// The key of a response-table entry: a window message, a menu command by number, or a
// notification from a child control by its id.
struct ResponseKey {
    enum class Kind { Message, Command, Child };
    Kind kind;
    UINT value;
    static constexpr ResponseKey Message(UINT message) { return {Kind::Message, message}; }
    static constexpr ResponseKey Command(UINT command) { return {Kind::Command, command}; }
    static constexpr ResponseKey Child(UINT id) { return {Kind::Child, id}; }
    friend constexpr bool operator==(const ResponseKey&, const ResponseKey&) = default;
};

// One entry of a window class's response table.
template <class Window>
struct ResponseEntry {
    ResponseKey key;
    void (Window::*handler)(RTMessage);
};

// Looks a key up in a table and calls its handler; false when the table has no entry.
template <class Window, std::size_t N>
bool DispatchFromTable(Window* window, const ResponseEntry<Window> (&table)[N], ResponseKey key,
                       RTMessage msg) {
    for (const auto& entry : table) {
        if (entry.key == key) {
            (window->*entry.handler)(msg);
            return true;
        }
    }
    return false;
}
