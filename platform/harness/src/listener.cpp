/*
 * Records each modal loop the layer announces and lets test handlers answer it. One process-wide
 * Listener holds the handlers, the log and the started programs' argument vectors, and the free
 * functions work on that object. Handlers may be added before Install, but events reach them only
 * while the listener is installed.
 */
#include "listener.h"

#include "plat/harness_process.h"
#include "plat/modal.h"

namespace harness {
namespace {

class Listener final : public plat::ModalListener {
public:
    bool ModalStarts(ModalEvent& event, intptr_t& result) override {
        // Logged before the handlers run, so unanswered loops are kept too and a handler's changes
        // to the event don't show in the log.
        log.push_back(event);
        if (event.kind == "exec" && event.data)
            spawned.push_back(*static_cast<const std::vector<std::string>*>(event.data));
        // Later handlers take precedence; a copy lets a handler add handlers.
        auto current = handlers;
        for (auto it = current.rbegin(); it != current.rend(); ++it)
            if ((*it) && (*it)(event, result)) return true;
        return false;
    }

    std::vector<ModalHandler> handlers;
    std::vector<ModalEvent> log;
    std::vector<std::vector<std::string>> spawned;
};

Listener& theListener() {
    static Listener l;
    return l;
}

}  // namespace

namespace listener {

void Clear() {
    Listener& l = theListener();
    l.handlers.clear();
    l.log.clear();
    l.spawned.clear();
}

plat::ModalListener* Install() {
    return plat::SetModalListener(&theListener());
}

}  // namespace listener

void ListenToModalLoops() {
    listener::Install();
}

void AddModalHandler(ModalHandler handler) {
    theListener().handlers.push_back(std::move(handler));
}

const std::vector<ModalEvent>& ModalLog() {
    return theListener().log;
}

const std::vector<std::vector<std::string>>& Spawned() {
    return theListener().spawned;
}

}  // namespace harness
