// The screen shown on an X display: a present puts the changed parts of the
// platform's screen on a picture of it on the server (through memory shared
// with the display where it offers that, MIT-SHM), then copies each shown
// window's part from there into its X window.
#pragma once

#include <X11/Xlib.h>
#include <X11/extensions/XShm.h>

#include <cstdint>
#include <map>

#include "core/region.h"
#include "core/surface.h"
#include "x11_connection.h"

namespace plat::x11 {

struct Win;

class Presenter {
public:
    explicit Presenter(Connection& c) : c_(c) {}
    void Open();
    void Close();

    void Present(const Surface& s, const Region& changed, const std::map<uintptr_t, Win>& windows);
    // The screen changed size: its picture is made again at the next present.
    void Drop();
    // Whether the event says the display has read the last put from the
    // shared memory (taken here; it is no input).
    bool Completes(const XEvent& e);

private:
    void ensureImage(const Surface& s);
    void openShm(int width, int height);
    void putOnStage(const Surface& s, const Region& dirty);
    static Bool isShmCompletion(Display*, XEvent* e, XPointer self);
    void waitForShm();
    void closeShm();

    Connection& c_;
    GC gc_ = nullptr;
    XImage* image_ = nullptr;
    Pixmap stage_ = 0;            // the screen's picture on the server, as last presented
    XImage* shmImage_ = nullptr;  // the screen's pixels shared with the server, or none
    XShmSegmentInfo shm_{};
    int shmCompletion_ = 0;    // the event type that says a put is done
    bool shmPending_ = false;  // a put from the segment may still be read
    uint8_t* imageBits_ = nullptr;
    int imageW_ = 0, imageH_ = 0;
};

}  // namespace plat::x11
