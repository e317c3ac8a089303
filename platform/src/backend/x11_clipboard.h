// The text clipboard on an X display: the CLIPBOARD selection, which the
// program owns after a copy and keeps serving to other clients while it runs,
// and reads from its owner for a paste. The program's text is cp1252 with
// lines ended by CR LF; other clients get and give UTF8_STRING or STRING
// (ISO 8859-1) with lines ended by LF.
#pragma once

#include <X11/Xlib.h>

#include <chrono>
#include <optional>
#include <string>

namespace plat::x11 {

class Clipboard {
public:
    // Makes the window that owns the selection and receives what other
    // clients send for it (never mapped).
    void Open(Display* dpy, Window root);
    void Close();

    // Takes the selection with the text, or with nothing on it (the
    // clipboard emptied) when there is none. `time` is the server time of
    // the input that asked for the copy; CurrentTime when none is known, and
    // the server's present time is asked for instead.
    void Put(const std::string* text, Time time);
    // What the owner of the selection offers now: the program's own text
    // while it owns it, else the owner's converted, waited for a short while
    // in all, whatever the owner or other clients send meanwhile. False when
    // there is no owner, it refuses or it does not answer in time.
    bool Get(std::string& text, Time time);

    // A SelectionRequest or SelectionClear for the clipboard's window:
    // answered or heeded. False for any other event.
    bool Handle(const XEvent& e);

    // The server's present time (CurrentTime when it did not answer in
    // time), read through the clipboard's window.
    Time ServerTime();

private:
    using Deadline = std::chrono::steady_clock::time_point;
    Time serverTime(Deadline end);
    bool waitFor(int type, XEvent& out, Deadline end);
    bool convert(Window requestor, Atom target, Atom property);
    bool convertMultiple(Window requestor, Atom property);
    void answer(const XSelectionRequestEvent& r);
    bool fetch(Atom target, Time time, Deadline end, std::string& text, bool& answered);

    Display* dpy_ = nullptr;
    Window window_ = 0;
    Atom clipboard_ = 0, targets_ = 0, timestamp_ = 0, multiple_ = 0, utf8_ = 0, text_ = 0,
         atomPair_ = 0, incoming_ = 0, incr_ = 0, stamp_ = 0;
    bool owned_ = false;
    Time ownedSince_ = 0;
    std::optional<std::string> offer_;  // cp1252 with CR LF; none: owned empty
};

}  // namespace plat::x11
