#include "x11_clipboard.h"

#include <X11/Xatom.h>
#include <poll.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "kernel/cp1252.h"

namespace plat::x11 {
namespace {

// How long a copy waits for the server's time.
constexpr std::chrono::milliseconds kAnswerTime{500};
// A paste waits for the owner as long as it answers and sends: no longer
// than this for its answer or for the next part of a transfer in parts (a
// program that is busy, hung or sends events other than the answer does not
// hold up the one that pastes for longer)...
constexpr std::chrono::milliseconds kQuietTime{500};
// ...and no longer than this in all, for an owner that keeps sending but
// slowly. A paste reads the owner's text only as far as it keeps it, which
// a transfer of any size reaches in its first parts: with xclip's parts of
// a megabyte at once, with parts of a few kilobytes (as toolkits send) in
// a few dozen round trips, well within a second on a loaded machine. Five
// seconds leave that margin many times over and are still a wait a user
// sits through.
constexpr std::chrono::milliseconds kPasteBound{5000};

// The most of another client's text a paste keeps: as much as an edit
// field holds, the most any paste of the program keeps (a sheet's cell
// keeps a line of 1,024). It is read as up to 4 bytes of UTF-8 each, and a
// character cut short at the end of that falls beyond it.
constexpr size_t kKeptChars = 32767;
constexpr size_t kKeptBytes = 4 * (kKeptChars + 1);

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

void Clipboard::Open(Display* dpy, Window root, std::function<void()> waiting) {
    dpy_ = dpy;
    waiting_ = std::move(waiting);
    XSetWindowAttributes a{};
    a.event_mask = PropertyChangeMask;
    window_ =
        XCreateWindow(dpy, root, -10, -10, 1, 1, 0, 0, InputOnly, CopyFromParent, CWEventMask, &a);
    const char* names[] = {"CLIPBOARD", "TARGETS",     "TIMESTAMP",
                           "MULTIPLE",  "UTF8_STRING", "TEXT",
                           "ATOM_PAIR", "INCR",        "PLATFORM_TIMESTAMP"};
    Atom atoms[9] = {};
    XInternAtoms(dpy, const_cast<char**>(names), 9, False, atoms);
    clipboard_ = atoms[0];
    targets_ = atoms[1];
    timestamp_ = atoms[2];
    multiple_ = atoms[3];
    utf8_ = atoms[4];
    text_ = atoms[5];
    atomPair_ = atoms[6];
    incr_ = atoms[7];
    stamp_ = atoms[8];
}

void Clipboard::Close() {
    if (dpy_ && window_) XDestroyWindow(dpy_, window_);
    window_ = 0;
    dpy_ = nullptr;
    owned_ = false;
    offer_.reset();
    free_.clear();
    letGo_.clear();
}

Clipboard::Patience::Patience() : bound(std::chrono::steady_clock::now() + kPasteBound) {
    Renew();
}

void Clipboard::Patience::Renew() {
    quiet = std::chrono::steady_clock::now() + kQuietTime;
}

// The server's present time: the time of a change, of no bytes, to a
// property of the clipboard's window kept for this.
Time Clipboard::serverTime(Deadline end) {
    XChangeProperty(dpy_, window_, stamp_, XA_STRING, 8, PropModeAppend, nullptr, 0);
    XEvent e;
    if (waitFor({window_, PropertyNotify, stamp_}, e, end)) return e.xproperty.time;
    return CurrentTime;
}

Time Clipboard::ServerTime() {
    return serverTime(answerDeadline());
}

Bool Clipboard::matches(Display*, XEvent* e, XPointer want) {
    const Wanted& w = *reinterpret_cast<const Wanted*>(want);
    if (e->type != w.type) return False;
    if (e->type == SelectionNotify) return e->xselection.requestor == w.window;
    if (e->type == PropertyNotify)
        return e->xproperty.window == w.window && e->xproperty.atom == w.property &&
               e->xproperty.state == PropertyNewValue;
    return e->xany.window == w.window;
}

// Waits until the deadline for an event, leaving every other event in the
// queue for the backend but those it answers while the program waits; the
// parts of transfers let go that come meanwhile are taken on.
bool Clipboard::waitFor(const Wanted& want, XEvent& out, Deadline end) {
    using Clock = std::chrono::steady_clock;
    XPointer arg = reinterpret_cast<XPointer>(const_cast<Wanted*>(&want));
    while (true) {
        XEventsQueued(dpy_, QueuedAfterFlush);
        dropLetGo();
        if (waiting_) waiting_();
        if (XCheckIfEvent(dpy_, &out, matches, arg)) return true;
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
    // The server's time, then the text in UTF-8 where the owner has it,
    // else in ISO 8859-1; an owner that stops answering is not asked again.
    Patience patience;
    if (time == CurrentTime) time = serverTime(patience.End());
    std::string got;
    Fetched f = fetch(utf8_, time, patience, got);
    if (f == Fetched::Text) {
        text = toCrLf(cp1252::FromUtf8(got));
    } else if (f == Fetched::Refused && fetch(XA_STRING, time, patience, got) == Fetched::Text) {
        text = toCrLf(cp1252::FromLatin1(got));
    } else {
        return false;
    }
    if (text.size() > kKeptChars) text.resize(kKeptChars);
    return true;
}

// Asks the owner for the selection as one target and takes what it puts on
// a property of the clipboard's window, at once or in parts (INCR), as far
// as the paste keeps it. Refused where the owner refuses or puts no text
// there; stopped where it does not answer or send in time.
Clipboard::Fetched Clipboard::fetch(Atom target, Time time, Patience& patience, std::string& text) {
    const Atom property = takeProperty();
    XDeleteProperty(dpy_, window_, property);
    XConvertSelection(dpy_, clipboard_, target, property, window_, time);
    XEvent e;
    bool answered = false;
    // An answer to an earlier request that came too late is not this one's,
    // nor is one for another target: neither gives more time.
    while (!answered && waitFor({window_, SelectionNotify, None}, e, patience.End()))
        answered = e.xselection.selection == clipboard_ && e.xselection.target == target &&
                   (e.xselection.time == time || e.xselection.time == CurrentTime);
    if (!answered) {
        letGo(property);  // it may answer yet
        return Fetched::Stopped;
    }
    patience.Renew();
    if (e.xselection.property == None) {
        free_.push_back(property);
        return Fetched::Refused;
    }
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const bool read =
        XGetWindowProperty(dpy_, window_, property, 0, kKeptBytes / 4, False, AnyPropertyType,
                           &type, &format, &count, &after, &data) == Success;
    // Deleted, the property is taken; of type INCR, that asks for the first
    // part.
    XDeleteProperty(dpy_, window_, property);
    XFlush(dpy_);
    const bool text8 = read && data && format == 8 && type != None;
    if (text8) text.assign(reinterpret_cast<char*>(data), std::min<size_t>(count, kKeptBytes));
    if (data) XFree(data);
    if (read && type == incr_) return fetchParts(property, patience, text);
    free_.push_back(property);
    return text8 ? Fetched::Text : Fetched::Refused;
}

// The parts of a transfer in parts: each taken (its property deleted, which
// asks for the next) as it comes, until the part of no bytes that ends it,
// or until the paste has all it keeps; the rest is taken as it comes
// afterwards and dropped (dropLetGo), so that the owner ends its transfer as
// it should.
Clipboard::Fetched Clipboard::fetchParts(Atom property, Patience& patience, std::string& text) {
    text.clear();
    XEvent e;
    while (waitFor({window_, PropertyNotify, property}, e, patience.End())) {
        Atom type = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        const size_t room = kKeptBytes - text.size();
        if (XGetWindowProperty(dpy_, window_, property, 0, static_cast<long>((room + 3) / 4), False,
                               AnyPropertyType, &type, &format, &count, &after, &data) != Success)
            break;
        // A change whose value was read with an earlier one's.
        if (type == None) {
            if (data) XFree(data);
            continue;
        }
        XDeleteProperty(dpy_, window_, property);
        XFlush(dpy_);
        patience.Renew();
        const bool end = count == 0 && after == 0;
        const bool text8 = data && format == 8;
        if (text8) text.append(reinterpret_cast<char*>(data), std::min<size_t>(count, room));
        if (data) XFree(data);
        if (end) {
            free_.push_back(property);
            return Fetched::Text;
        }
        if (!text8) break;
        if (text.size() >= kKeptBytes) {
            letGo(property);
            return Fetched::Text;
        }
    }
    letGo(property);
    return Fetched::Stopped;
}

// A property for a paste's answer: a free one, else one named anew.
Atom Clipboard::takeProperty() {
    if (!free_.empty()) {
        const Atom p = free_.back();
        free_.pop_back();
        return p;
    }
    const std::string name =
        named_ == 0 ? "PLATFORM_SELECTION" : "PLATFORM_SELECTION_" + std::to_string(named_);
    ++named_;
    return XInternAtom(dpy_, name.c_str(), False);
}

// The property of a paste that ended before its owner did: what the owner
// still puts there is taken and dropped. An owner that never answers lets
// a property go at each paste; past a few, the one let go first is used
// again, its owner having had those pastes' time to send.
void Clipboard::letGo(Atom property) {
    constexpr size_t kMostLetGo = 16;
    letGo_.push_back(property);
    if (letGo_.size() <= kMostLetGo) return;
    free_.push_back(letGo_.front());
    letGo_.erase(letGo_.begin());
}

Bool Clipboard::isLetGo(Display*, XEvent* e, XPointer self) {
    const Clipboard& c = *reinterpret_cast<const Clipboard*>(self);
    return e->type == PropertyNotify && e->xproperty.window == c.window_ &&
           e->xproperty.state == PropertyNewValue &&
           std::find(c.letGo_.begin(), c.letGo_.end(), e->xproperty.atom) != c.letGo_.end();
}

void Clipboard::dropLetGo() {
    XEvent e;
    while (!letGo_.empty() && XCheckIfEvent(dpy_, &e, isLetGo, reinterpret_cast<XPointer>(this)))
        drop(e.xproperty.atom);
}

// A value an owner put on a property let go, deleted unread: a late answer
// (of type INCR, that asks for the first part), or a part of a transfer, the
// part of no bytes that ends it making the property free again.
void Clipboard::drop(Atom property) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(dpy_, window_, property, 0, 0, False, AnyPropertyType, &type, &format,
                           &count, &after, &data) != Success)
        return;
    if (data) XFree(data);
    if (type == None) return;  // dropped already with an earlier change
    XDeleteProperty(dpy_, window_, property);
    XFlush(dpy_);
    if (after != 0 || type == incr_) return;
    std::erase(letGo_, property);
    free_.push_back(property);
}

bool Clipboard::Handle(const XEvent& e) {
    if (!dpy_) return false;
    if (e.type == PropertyNotify) {
        if (e.xproperty.window != window_) return false;
        if (e.xproperty.state == PropertyNewValue &&
            std::find(letGo_.begin(), letGo_.end(), e.xproperty.atom) != letGo_.end())
            drop(e.xproperty.atom);
        return true;
    }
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
