#include "x11_clipboard.h"

#include <X11/Xatom.h>
#include <poll.h>

#include <chrono>
#include <vector>

#include "kernel/cp1252.h"

namespace plat::x11 {
namespace {

// How long a paste (or a copy that asks the server's time) waits in all: a
// program that is busy, hung or sends events other than the answer does not
// hold up the one that pastes for longer.
constexpr std::chrono::milliseconds kAnswerTime{500};

std::chrono::steady_clock::time_point answerDeadline() {
    return std::chrono::steady_clock::now() + kAnswerTime;
}

// The program's lines end in CR LF, other clients' in LF.
std::string toLf(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i)
        if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) out += text[i];
    return out;
}

std::string toCrLf(const std::string& text) {
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) out += '\r';
        out += text[i];
    }
    return out;
}

// Whether ISO 8859-1 holds every character of a cp1252 text.
bool latin1Holds(const std::string& text) {
    for (char c : text) {
        const unsigned char b = static_cast<unsigned char>(c);
        if (b >= 0x80 && b < 0xA0) return false;
    }
    return true;
}

const unsigned char* bytes(const std::string& s) {
    return reinterpret_cast<const unsigned char*>(s.data());
}

}  // namespace

void Clipboard::Open(Display* dpy, Window root) {
    dpy_ = dpy;
    XSetWindowAttributes a{};
    a.event_mask = PropertyChangeMask;
    window_ =
        XCreateWindow(dpy, root, -10, -10, 1, 1, 0, 0, InputOnly, CopyFromParent, CWEventMask, &a);
    const char* names[] = {
        "CLIPBOARD", "TARGETS",   "TIMESTAMP",          "MULTIPLE", "UTF8_STRING",
        "TEXT",      "ATOM_PAIR", "PLATFORM_SELECTION", "INCR",     "PLATFORM_TIMESTAMP"};
    Atom atoms[10] = {};
    XInternAtoms(dpy, const_cast<char**>(names), 10, False, atoms);
    clipboard_ = atoms[0];
    targets_ = atoms[1];
    timestamp_ = atoms[2];
    multiple_ = atoms[3];
    utf8_ = atoms[4];
    text_ = atoms[5];
    atomPair_ = atoms[6];
    incoming_ = atoms[7];
    incr_ = atoms[8];
    stamp_ = atoms[9];
}

void Clipboard::Close() {
    if (dpy_ && window_) XDestroyWindow(dpy_, window_);
    window_ = 0;
    dpy_ = nullptr;
    owned_ = false;
    offer_.reset();
}

// The server's present time: the time of a change, of no bytes, to a
// property of the clipboard's window kept for this.
Time Clipboard::serverTime(Deadline end) {
    XChangeProperty(dpy_, window_, stamp_, XA_STRING, 8, PropModeAppend, nullptr, 0);
    XEvent e;
    while (waitFor(PropertyNotify, e, end))
        if (e.xproperty.atom == stamp_) return e.xproperty.time;
    return CurrentTime;
}

Time Clipboard::ServerTime() {
    return serverTime(answerDeadline());
}

// Waits until the deadline for an event of a type for the clipboard's
// window, leaving every other event in the queue for the backend.
bool Clipboard::waitFor(int type, XEvent& out, Deadline end) {
    using Clock = std::chrono::steady_clock;
    while (true) {
        if (XCheckTypedWindowEvent(dpy_, window_, type, &out)) return true;
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
        if (left <= 0) return false;
        pollfd p{ConnectionNumber(dpy_), POLLIN, 0};
        ::poll(&p, 1, static_cast<int>(left));
    }
}

void Clipboard::Put(const std::string* text, Time time) {
    if (!dpy_) return;
    if (text)
        offer_ = *text;
    else
        offer_.reset();
    if (time == CurrentTime) time = serverTime(answerDeadline());
    XSetSelectionOwner(dpy_, clipboard_, window_, time);
    // Another client's later claim wins: then the clipboard is theirs.
    owned_ = XGetSelectionOwner(dpy_, clipboard_) == window_;
    ownedSince_ = time;
    if (!owned_) offer_.reset();
    XFlush(dpy_);
}

bool Clipboard::Get(std::string& text, Time time) {
    if (!dpy_) return false;
    const Window owner = XGetSelectionOwner(dpy_, clipboard_);
    if (owner == None) return false;
    if (owner == window_) {
        if (!offer_) return false;
        text = *offer_;
        return true;
    }
    // One deadline for the whole paste: the server's time, then the text in
    // UTF-8 where the owner has it, else in ISO 8859-1; an owner that does
    // not answer is not asked again.
    const Deadline end = answerDeadline();
    if (time == CurrentTime) time = serverTime(end);
    std::string got;
    bool answered = false;
    if (fetch(utf8_, time, end, got, answered)) {
        text = toCrLf(cp1252::FromUtf8(got));
        return true;
    }
    if (answered && fetch(XA_STRING, time, end, got, answered)) {
        text = toCrLf(cp1252::FromLatin1(got));
        return true;
    }
    return false;
}

// Asks the owner for the selection as one target and takes what it puts on
// the clipboard's window. A transfer in parts (INCR) is not taken.
bool Clipboard::fetch(Atom target, Time time, Deadline end, std::string& text, bool& answered) {
    XDeleteProperty(dpy_, window_, incoming_);
    XConvertSelection(dpy_, clipboard_, target, incoming_, window_, time);
    XEvent e;
    answered = false;
    // An answer to an earlier request that came too late is not this one's,
    // nor is one for another target: neither gives more time.
    while (!answered && waitFor(SelectionNotify, e, end))
        answered = e.xselection.selection == clipboard_ && e.xselection.target == target &&
                   (e.xselection.time == time || e.xselection.time == CurrentTime);
    if (!answered || e.xselection.property == None) return false;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(dpy_, window_, incoming_, 0, 0x7FFFFFFF / 4, True, AnyPropertyType,
                           &type, &format, &count, &after, &data) != Success)
        return false;
    const bool ok = data && format == 8 && type != incr_;
    if (ok) text.assign(reinterpret_cast<char*>(data), count);
    if (data) XFree(data);
    return ok;
}

bool Clipboard::Handle(const XEvent& e) {
    if (!dpy_) return false;
    if (e.type == SelectionClear) {
        if (e.xselectionclear.window != window_) return false;
        // A loss older than the last claim was overtaken by it.
        if (e.xselectionclear.selection == clipboard_ && e.xselectionclear.time >= ownedSince_) {
            owned_ = false;
            offer_.reset();
        }
        return true;
    }
    if (e.type == SelectionRequest) {
        if (e.xselectionrequest.owner != window_) return false;
        answer(e.xselectionrequest);
        return true;
    }
    return false;
}

// Converts the clipboard into a property of the requestor; false refuses.
bool Clipboard::convert(Window requestor, Atom target, Atom property) {
    if (target == targets_) {
        std::vector<Atom> list{targets_, timestamp_, multiple_};
        if (offer_) list.insert(list.end(), {utf8_, XA_STRING, text_});
        XChangeProperty(dpy_, requestor, property, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(list.data()),
                        static_cast<int>(list.size()));
        return true;
    }
    if (target == timestamp_) {
        long t = static_cast<long>(ownedSince_);
        XChangeProperty(dpy_, requestor, property, XA_INTEGER, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&t), 1);
        return true;
    }
    if (!offer_ || (target != utf8_ && target != XA_STRING && target != text_)) return false;
    // TEXT is the owner's choice: ISO 8859-1 where it holds the text.
    const bool latin1 = target == XA_STRING || (target == text_ && latin1Holds(*offer_));
    const std::string data =
        latin1 ? cp1252::ToLatin1(toLf(*offer_)) : cp1252::ToUtf8(toLf(*offer_));
    // Text beyond what one request carries would need a transfer in parts.
    long limit = XExtendedMaxRequestSize(dpy_);
    if (limit == 0) limit = XMaxRequestSize(dpy_);
    if (static_cast<long>(data.size()) > limit * 4 - 1024) return false;
    XChangeProperty(dpy_, requestor, property, latin1 ? XA_STRING : utf8_, 8, PropModeReplace,
                    bytes(data), static_cast<int>(data.size()));
    return true;
}

// MULTIPLE: the requestor's property lists pairs of target and property;
// each is converted, and a target that could not be is replaced by None.
// False when the list cannot be read.
bool Clipboard::convertMultiple(Window requestor, Atom property) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(dpy_, requestor, property, 0, 0x10000, False, atomPair_, &type, &format,
                           &count, &after, &data) != Success ||
        !data)
        return false;
    std::vector<Atom> pairs;
    if (format == 32) {
        const long* values = reinterpret_cast<const long*>(data);
        for (unsigned long i = 0; i + 1 < count; i += 2) {
            pairs.push_back(static_cast<Atom>(values[i]));
            pairs.push_back(static_cast<Atom>(values[i + 1]));
        }
    }
    XFree(data);
    for (size_t i = 0; i + 1 < pairs.size(); i += 2)
        if (pairs[i + 1] == None || !convert(requestor, pairs[i], pairs[i + 1])) pairs[i] = None;
    XChangeProperty(dpy_, requestor, property, atomPair_, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(pairs.data()),
                    static_cast<int>(pairs.size()));
    return true;
}

void Clipboard::answer(const XSelectionRequestEvent& r) {
    XEvent reply{};
    reply.xselection.type = SelectionNotify;
    reply.xselection.display = dpy_;
    reply.xselection.requestor = r.requestor;
    reply.xselection.selection = r.selection;
    reply.xselection.target = r.target;
    reply.xselection.time = r.time;
    // Clients of old name no property: the target is the property then.
    Atom property = r.property != None ? r.property : r.target;
    // A request made before the program took the selection is refused.
    bool ok =
        r.selection == clipboard_ && owned_ && (r.time == CurrentTime || r.time >= ownedSince_);
    if (ok && r.target == multiple_) {
        ok = r.property != None && convertMultiple(r.requestor, property);
    } else if (ok) {
        ok = convert(r.requestor, r.target, property);
    }
    reply.xselection.property = ok ? property : None;
    XSendEvent(dpy_, r.requestor, False, NoEventMask, &reply);
    XFlush(dpy_);
}

}  // namespace plat::x11
