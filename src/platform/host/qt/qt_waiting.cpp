// Waiting for the desktop's input between the program's messages.

#include <QAbstractEventDispatcher>
#include <QCoreApplication>

#include "base/heap.h"
#include "platform/host/qt/qt_host_internal.h"

namespace qt_detail {

namespace {

// How long the program must have been busy before its wait gives free memory back: longer than
// the handling of a pointer move, so that moving the mouse costs nothing.
constexpr qint64 kTrimAfterMs = 20;

}  // namespace

// ---------------------------------------------------------------------------------------------
// Waiting

bool QtHost::wait_for_input() {
    if (window_ == nullptr) return false;
    // Sleeps until the desktop has something; the widgets' handlers post it as messages.
    const OwnLoop loop(own_loops_);
    // Input held back during a command is already read from the desktop: nothing new may come
    // to wake the wait for it, so the event loop is woken to deliver it first.
    if (input_held_) {
        input_held_ = false;
        if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance())
            dispatcher->wakeUp();
    }
    // After something long (a command, a dialog) the heaps' free space goes back to the system
    // before the program sleeps.
    if (busy_.elapsed() >= kTrimAfterMs) poltrax::ReturnFreeMemory();
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    busy_.start();
    return window_ != nullptr;
}

}  // namespace qt_detail
