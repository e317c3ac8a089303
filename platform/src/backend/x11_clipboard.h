// The text clipboard on an X display: the CLIPBOARD selection, which the
// program owns after a copy and keeps serving to other clients while it runs,
// and reads from its owner for a paste. The program's text is cp1252 with
// lines ended by CR LF; other clients get and give UTF8_STRING or STRING
// (ISO 8859-1) with lines ended by LF.
#pragma once

#include <X11/Xlib.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace plat::x11 {

class Clipboard {
public:
    // Makes the window that owns the selection and receives what other
    // clients send for it (never mapped). `waiting` is called whenever a
    // paste or a copy that waits for the owner or the server wakes: the
    // backend answers there what must not wait as long (the exposures of
    // the program's windows), taking nothing else from the queue.
    void Open(Display* dpy, Window root, std::function<void()> waiting = {});
    void Close();

    // Takes the selection with the text, or with nothing on it (the
    // clipboard emptied) when there is none. `time` is the server time of
    // the input that asked for the copy; CurrentTime when none is known, and
    // the server's present time is asked for instead.
    void Put(const std::string* text, Time time);
    // What the owner of the selection offers now: the program's own text
    // while it owns it, else the owner's converted, its first 32,767
    // characters. The paste waits as long as the owner keeps answering and
    // sending (up to half a second between one part and the next, a few
    // seconds in all), whatever else it or other clients send meanwhile.
    // False when there is no owner, it refuses or it stops before the end.
    bool Get(std::string& text, Time time);

    // A SelectionRequest or SelectionClear for the clipboard's window:
    // answered or heeded; a change to one of its properties: a transfer
    // the clipboard no longer reads taken on to its end. False for any
    // other event.
    bool Handle(const XEvent& e);

    // The server's present time (CurrentTime when it did not answer in
    // time), read through the clipboard's window.
    Time ServerTime();

private:
    using Deadline = std::chrono::steady_clock::time_point;
    // How long a paste may still wait: until the owner has gone quiet for a
    // while, and no longer than the paste's bound.
    struct Patience {
        Deadline bound, quiet;
        Patience();
        void Renew();  // the owner answered or sent a part
        Deadline End() const { return quiet < bound ? quiet : bound; }
    };
    enum class Fetched { Text, Refused, Stopped };
    // The event a wait is for: of a type, for the clipboard's window, and
    // for a change of a property, a new value of that one.
    struct Wanted {
        Window window;
        int type;
        Atom property;
    };

    Time serverTime(Deadline end);
    bool waitFor(const Wanted& want, XEvent& out, Deadline end);
    static Bool matches(Display*, XEvent* e, XPointer want);
    static Bool isLetGo(Display*, XEvent* e, XPointer self);
    bool convert(Window requestor, Atom target, Atom property);
    bool convertMultiple(Window requestor, Atom property);
    void answer(const XSelectionRequestEvent& r);
    Fetched fetch(Atom target, Time time, Patience& patience, std::string& text);
    Fetched fetchParts(Atom property, Patience& patience, std::string& text);
    Atom takeProperty();
    void letGo(Atom property);
    void dropLetGo();
    void drop(Atom property);

    Display* dpy_ = nullptr;
    Window window_ = 0;
    std::function<void()> waiting_;
    Atom clipboard_ = 0, targets_ = 0, timestamp_ = 0, multiple_ = 0, utf8_ = 0, text_ = 0,
         atomPair_ = 0, incr_ = 0, stamp_ = 0;
    bool owned_ = false;
    Time ownedSince_ = 0;
    std::optional<std::string> offer_;  // cp1252 with CR LF; none: owned empty
    // The properties of the clipboard's window that pastes ask owners to
    // put their text in: free ones, and those of pastes that ended before
    // their owner did (it may still answer, or send the rest of a transfer
    // in parts), each free again once its transfer ends.
    std::vector<Atom> free_, letGo_;
    int named_ = 0;  // how many such properties were named
};

}  // namespace plat::x11
