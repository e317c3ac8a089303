// Who hears of the layer's modal loops. A loop that starts (a dialog, a
// message box, a menu, a common dialog, a property sheet, a program that
// WinExec starts) tells the installed listener, which may answer it at once.
// With no listener installed, the loop runs as it is: nothing is built,
// told or kept. The test harness installs one for the life of a session.
#pragma once

#include <cstdint>
#include <string>

#include "windows.h"

namespace plat {

// A modal loop as it starts: kind is "dialog" (id: the template id),
// "messagebox" (text, caption, flags: the MB_ type), "menu" (a popup menu;
// text: its items, data: the HMENU), "menubar", "selectwindow" (text: the
// MDI children's titles), "openfile", "savefile", "color", "font",
// "propertysheet", "exec" (text: the command line, caption: the
// executable, data: the argument vector, a std::vector<std::string>) or
// "winhelp" (a help request, never a loop: text: the help file, flags: the
// command, data: its data; the answer is ignored) or
// "window" (the modal loop of a top-level window that is no dialog, such as a
// library's own window shown modally; text: its class name).
struct ModalEvent {
    std::string kind;
    int id = 0;
    std::string text;
    std::string caption;
    HWND hwnd = nullptr;  // the modal window, when there is one
    UINT flags = 0;
    void* data = nullptr;  // the structure the program passed (OPENFILENAME, ...)
};

class ModalListener {
public:
    virtual ~ModalListener() = default;
    // Returns true with the answer in result to end the loop at once with it
    // (the loop's return value), or false to let it run.
    virtual bool ModalStarts(ModalEvent& event, intptr_t& result) = 0;
};

// Installs the listener (null removes it) and returns the one it replaces.
ModalListener* SetModalListener(ModalListener* listener);
ModalListener* CurrentModalListener();

// Tells the listener of a loop that describe(event) fills in; describe runs
// only when a listener is installed. True when the listener answered.
template <class Describe>
bool AskModalListener(Describe&& describe, intptr_t& result) {
    ModalListener* listener = CurrentModalListener();
    if (!listener) return false;
    ModalEvent event;
    describe(event);
    return listener->ModalStarts(event, result);
}

// Tells the listener that the modal loop of window starts (kind "window").
// A library that runs its own window's modal loop calls this first. True when
// the listener answered, with the answer in result: the loop then does not
// run.
bool AnnounceModalWindow(HWND window, intptr_t& result);

}  // namespace plat
