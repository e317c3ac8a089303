#include "x11_present.h"

#include <X11/Xutil.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <cstring>
#include <vector>

#include "x11_windows.h"

namespace plat::x11 {
namespace {

// Whether an X error came while a shared memory segment was being attached
// (a display on another machine cannot reach it). Xlib's error handlers are
// told nothing of the backend, so the flag is the process's.
bool gShmAttachFailed = false;
int shmAttachError(Display*, XErrorEvent*) {
    gShmAttachFailed = true;
    return 0;
}

// A redraw's outlines and text leave thousands of small changed rectangles;
// each costs requests on the way to the display (a put, and a copy per
// window) far beyond its pixels. Such a region goes as the tiles of a grid
// that it touches, a few wide rectangles.
Region coarse(const Region& dirty, int width, int height) {
    constexpr size_t kManyRects = 64;
    constexpr LONG kTile = 32;
    std::vector<RECT> rects = dirty.Rects();
    if (rects.size() <= kManyRects) return dirty;
    std::vector<RECT> tiles;
    tiles.reserve(rects.size());
    for (const RECT& r : rects) {
        const LONG left = r.left - r.left % kTile, top = r.top - r.top % kTile;
        const LONG right = r.right + (kTile - r.right % kTile) % kTile;
        const LONG bottom = r.bottom + (kTile - r.bottom % kTile) % kTile;
        tiles.push_back(RECT{left, top, right, bottom});
    }
    return Region::FromRects(tiles).Intersect(Region(0, 0, width, height));
}

}  // namespace

void Presenter::Open() {
    gc_ = XCreateGC(c_.dpy, c_.root, 0, nullptr);
    XSetGraphicsExposures(c_.dpy, gc_, False);  // copies from the stage expose nothing
}

void Presenter::Close() {
    Drop();
    if (gc_) XFreeGC(c_.dpy, gc_);
    gc_ = nullptr;
}

void Presenter::Present(const Surface& s, const Region& changed,
                        const std::map<uintptr_t, Win>& windows) {
    const Region dirty = coarse(changed, s.width, s.height);
    ensureImage(s);
    // The changed pixels go to a picture of the screen on the server
    // first, then each window takes its part in one copy per rectangle:
    // a large image is sent in several requests, and the display would
    // show it half put in between.
    putOnStage(s, dirty);
    const RECT bounds = dirty.Bounds();
    for (auto& [id, w] : windows) {
        if (!w.shown) continue;
        RECT i;
        if (!IntersectRect(&i, &bounds, &w.rect)) continue;
        Region part = dirty.Intersect(Region(w.rect));
        for (const RECT& r : part.Rects()) {
            int cw = r.right - r.left, ch = r.bottom - r.top;
            if (cw > 0 && ch > 0)
                XCopyArea(c_.dpy, stage_, w.xid, gc_, r.left, r.top, cw, ch, r.left - w.rect.left,
                          r.top - w.rect.top);
        }
    }
    XFlush(c_.dpy);
}

bool Presenter::Completes(const XEvent& e) {
    if (!shmImage_ || e.type != shmCompletion_) return false;
    shmPending_ = false;
    return true;
}

void Presenter::ensureImage(const Surface& s) {
    if (image_ && imageBits_ == s.bits && imageW_ == s.width && imageH_ == s.height) return;
    Drop();
    stage_ = XCreatePixmap(c_.dpy, c_.root, static_cast<unsigned>(s.width),
                           static_cast<unsigned>(s.height), static_cast<unsigned>(c_.depth));
    image_ = XCreateImage(c_.dpy, c_.visual, c_.depth, ZPixmap, 0, reinterpret_cast<char*>(s.bits),
                          s.width, s.height, 32, static_cast<int>(s.stride));
    imageBits_ = s.bits;
    imageW_ = s.width;
    imageH_ = s.height;
    openShm(s.width, s.height);
}

// A picture of the screen in memory the display shares with the program
// (MIT-SHM): a put then sends no pixels through the connection, which a
// busy display would take its time to read.
void Presenter::openShm(int width, int height) {
    if (!XShmQueryExtension(c_.dpy)) return;
    XImage* img =
        XShmCreateImage(c_.dpy, c_.visual, static_cast<unsigned>(c_.depth), ZPixmap, nullptr, &shm_,
                        static_cast<unsigned>(width), static_cast<unsigned>(height));
    if (!img) return;
    shm_.shmid =
        shmget(IPC_PRIVATE, static_cast<size_t>(img->bytes_per_line) * height, IPC_CREAT | 0600);
    void* at = shm_.shmid >= 0 ? shmat(shm_.shmid, nullptr, 0) : reinterpret_cast<void*>(-1);
    bool ok = at != reinterpret_cast<void*>(-1);
    if (ok) {
        shm_.shmaddr = img->data = static_cast<char*>(at);
        shm_.readOnly = False;
        gShmAttachFailed = false;
        XErrorHandler previous = XSetErrorHandler(shmAttachError);
        ok = XShmAttach(c_.dpy, &shm_) && XSync(c_.dpy, False) && !gShmAttachFailed;
        XSetErrorHandler(previous);
    }
    // The segment goes once both sides have let it go.
    if (shm_.shmid >= 0) shmctl(shm_.shmid, IPC_RMID, nullptr);
    if (!ok) {
        if (at != reinterpret_cast<void*>(-1)) shmdt(at);
        img->data = nullptr;
        XDestroyImage(img);
        return;
    }
    shmImage_ = img;
    shmCompletion_ = XShmGetEventBase(c_.dpy) + ShmCompletion;
    shmPending_ = false;
}

// The dirty parts of the screen into the server's picture of it.
void Presenter::putOnStage(const Surface& s, const Region& dirty) {
    const std::vector<RECT> rects = dirty.Rects();
    if (!shmImage_) {
        for (const RECT& r : rects) {
            int cw = r.right - r.left, ch = r.bottom - r.top;
            if (cw > 0 && ch > 0)
                XPutImage(c_.dpy, stage_, gc_, image_, r.left, r.top, r.left, r.top, cw, ch);
        }
        return;
    }
    // The segment is written again only once the display has read the
    // last puts from it.
    waitForShm();
    for (const RECT& r : rects) {
        const size_t bytes = static_cast<size_t>(r.right - r.left) * 4;
        for (int y = r.top; y < r.bottom; ++y)
            std::memcpy(shmImage_->data + static_cast<ptrdiff_t>(y) * shmImage_->bytes_per_line +
                            static_cast<ptrdiff_t>(r.left) * 4,
                        s.Row32(y) + r.left, bytes);
    }
    for (size_t i = 0; i < rects.size(); ++i) {
        const RECT& r = rects[i];
        int cw = r.right - r.left, ch = r.bottom - r.top;
        if (cw <= 0 || ch <= 0) continue;
        // The last put tells when the display is done with the segment.
        const bool last = i + 1 == rects.size();
        XShmPutImage(c_.dpy, stage_, gc_, shmImage_, r.left, r.top, r.left, r.top,
                     static_cast<unsigned>(cw), static_cast<unsigned>(ch), last ? True : False);
        if (last) shmPending_ = true;
    }
}

Bool Presenter::isShmCompletion(Display*, XEvent* e, XPointer self) {
    return e->type == reinterpret_cast<Presenter*>(self)->shmCompletion_ ? True : False;
}

void Presenter::waitForShm() {
    if (!shmPending_) return;
    XEvent e;
    XIfEvent(c_.dpy, &e, isShmCompletion, reinterpret_cast<XPointer>(this));
    shmPending_ = false;
}

void Presenter::closeShm() {
    if (!shmImage_) return;
    waitForShm();
    XShmDetach(c_.dpy, &shm_);
    XSync(c_.dpy, False);
    shmdt(shm_.shmaddr);
    shmImage_->data = nullptr;
    XDestroyImage(shmImage_);
    shmImage_ = nullptr;
}

void Presenter::Drop() {
    closeShm();
    if (stage_) XFreePixmap(c_.dpy, stage_);
    stage_ = 0;
    if (!image_) return;
    image_->data = nullptr;  // the screen owns the pixels
    XDestroyImage(image_);
    image_ = nullptr;
}

}  // namespace plat::x11
