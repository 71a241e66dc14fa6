#pragma once
// The window class library: the application object with its message loop, window objects
// whose handlers are bound by a message-response table, the scroll-bar control, default
// command handling and the closing protocol.

#include "platform/owl/application.h"
#include "platform/owl/message.h"
#include "platform/owl/response_table.h"
#include "platform/owl/scroll_bar.h"
#include "platform/owl/window.h"
#include "platform/owl/windows_object.h"
