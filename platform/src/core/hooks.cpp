/*
 * Keeps the modal handlers and a log of announced events in one shared state. An announcement is
 * logged, then offered to the handlers until one returns true. A window is announced with its
 * class name as the text and takes the same path.
 */
#include "hooks.h"

#include "modal_window.h"

namespace plat::hooks {
namespace {

struct State {
    std::vector<harness::ModalHandler> handlers;
    std::vector<harness::ModalEvent> log;
};

State& state() {
    static State s;
    return s;
}

}  // namespace

void AddModalHandler(harness::ModalHandler handler) {
    state().handlers.push_back(std::move(handler));
}

void ClearModalHandlers() {
    state().handlers.clear();
    state().log.clear();
}

const std::vector<harness::ModalEvent>& ModalLog() {
    return state().log;
}

bool AnnounceModal(harness::ModalEvent& event, intptr_t& result) {
    State& s = state();
    // Logged as a copy before the handlers run, so unanswered events appear too, and changes a
    // handler makes to the event do not.
    s.log.push_back(event);
    // Later handlers take precedence; a copy lets a handler add handlers.
    auto handlers = s.handlers;
    for (auto it = handlers.rbegin(); it != handlers.rend(); ++it)
        if ((*it) && (*it)(event, result)) return true;
    return false;
}

}  // namespace plat::hooks

namespace plat {

bool AnnounceModalWindow(HWND window, intptr_t& result) {
    harness::ModalEvent event;
    event.kind = "window";
    event.hwnd = window;
    char name[256] = "";
    if (window) GetClassNameA(window, name, sizeof name);
    event.text = name;
    return hooks::AnnounceModal(event, result);
}

}  // namespace plat
