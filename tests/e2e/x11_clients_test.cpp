// The design program among other programs of the display (Xvfb, no window
// manager, real input through xdotool): a preset dropped where another
// program's window covers the plan adds nothing, and beside it adds the
// room; a dialog field pastes what another program copied and copies for
// the others, in their encoding, and with nobody holding the clipboard a
// paste brings nothing.
#include <gtest/gtest.h>

#include "x11_clipboard.h"
#include "x11_program.h"

using namespace x11test;

namespace {

constexpr unsigned long kOtherColour = 0xC04000;

// Another program's window, on a connection of its own.
class OtherWindow {
public:
    OtherWindow(const Xvfb& x, RECT r) : dpy_(XOpenDisplay(x.Name().c_str())), rect_(r) {
        if (!dpy_) return;
        window_ = XCreateSimpleWindow(dpy_, DefaultRootWindow(dpy_), r.left, r.top,
                                      static_cast<unsigned>(r.right - r.left),
                                      static_cast<unsigned>(r.bottom - r.top), 0, 0, kOtherColour);
        XMapRaised(dpy_, window_);
        XSync(dpy_, False);
    }
    ~OtherWindow() {
        if (dpy_) XCloseDisplay(dpy_);
    }
    OtherWindow(const OtherWindow&) = delete;
    OtherWindow& operator=(const OtherWindow&) = delete;

    // Kept above the program's windows, as a user keeps a terminal there.
    void Raise() const {
        XRaiseWindow(dpy_, window_);
        XSync(dpy_, False);
    }
    void Close() {
        if (dpy_) XCloseDisplay(dpy_);
        dpy_ = nullptr;
    }
    RECT Rect() const { return rect_; }

private:
    Display* dpy_ = nullptr;
    Window window_ = 0;
    RECT rect_;
};

class OtherPrograms : public DesignProgramOnX11 {
protected:
    static constexpr Pt kWallTool{39, 52};
    static constexpr Pt kFirstRoom{997, 120};  // the wall strip's first tile

    // A press on the first room's tile, moves to the point, and the
    // release there, with the other window raised before it. The press
    // shows on the tile; on the way, the drag's outline shows where the
    // plan is bare (the last step outside the other window); there, a
    // moment's look finds no outline over the other window.
    void DropRoom(Pt at, const OtherWindow& other) const {
        const RECT o = other.Rect();
        auto step = [&](int i) {
            return Pt{kFirstRoom.first + (at.first - kFirstRoom.first) * i / 8,
                      kFirstRoom.second + (at.second - kFirstRoom.second) * i / 8};
        };
        auto outside = [&](Pt p) {
            return p.first < o.left - 30 || p.first > o.right + 30 || p.second < o.top - 30 ||
                   p.second > o.bottom + 30;
        };
        int watched = 0;
        for (int i = 1; i <= 8; ++i)
            if (step(i).first < 920 && outside(step(i))) watched = i;
        const Pt w = step(watched);
        const RECT around{w.first - 30, w.second - 30, w.first + 30, w.second + 30};
        const auto bare = x_.Pixels(around);
        const RECT tile = Around(kFirstRoom, 25);
        Run(MoveTo(kFirstRoom));
        // A press on the tile within the double-click time of the last one
        // is a double-click, which starts no drag.
        std::this_thread::sleep_until(pressed_ + kDoubleClickTime + 50ms);
        EXPECT_TRUE(x_.Changes(tile, [&] {
            Run({"mousedown", "1"});
            pressed_ = std::chrono::steady_clock::now();
        })) << "the tile did not take the press";
        for (int i = 1; i <= 8; ++i) {
            Run(MoveTo(step(i)));
            if (i == watched) {
                EXPECT_TRUE(x_.WaitForChange(around, bare)) << "no drag outline on the way";
            }
        }
        other.Raise();
        EXPECT_TRUE(Holds(
            [&] { return x_.Count(o, kOtherColour) == (o.right - o.left) * (o.bottom - o.top); },
            200ms))
            << "the drag's outline shows over the other program's window";
        Run({"mouseup", "1"});
        // The drop over the other window shows nothing: the program lets the
        // pointer go once it took the release where the pointer is.
        EXPECT_TRUE(x_.WaitForPointerFree()) << "the drag did not end";
    }
    mutable std::chrono::steady_clock::time_point pressed_{};  // the last press on the tile
    // How many pixels of a rectangle of the plan are not the plan's colour.
    int Marked(RECT r) const {
        return (r.right - r.left) * (r.bottom - r.top) - x_.Count(r, kPlan);
    }
};

}  // namespace

TEST_F(OtherPrograms, APresetDroppedOnAnotherProgramsWindowOverThePlanAddsNothing) {
    Click(kWallTool);
    const RECT covered{300, 150, 600, 450};
    const RECT under{400, 250, 500, 350}, beside{140, 250, 260, 350};
    const int plainUnder = Marked(under), plainBeside = Marked(beside);
    OtherWindow other(x_, covered);
    DropRoom({450, 300}, other);
    Save(std::string(VDECK_BINARY_DIR) + "/tests/e2e", "x11_drop_on_other_program");
    DropRoom({200, 300}, other);
    EXPECT_TRUE(Eventually([&] { return Marked(beside) - plainBeside > 100; }))
        << "the room dropped beside the window is missing";

    // With the other window gone, the plan shows what it hid (painted again
    // once it is still): no room.
    other.Close();
    EXPECT_TRUE(Eventually([&] { return x_.Count(covered, kOtherColour) == 0; }))
        << "the other window stayed";
    EXPECT_TRUE(x_.WaitForStill(covered)) << "the plan it hid is not painted again";
    EXPECT_EQ(Marked(under), plainUnder) << "the drop on the other window added a room";
    Save(std::string(VDECK_BINARY_DIR) + "/tests/e2e", "x11_drop_beside_other_program");
}

TEST_F(OtherPrograms, ADialogFieldPastesAndCopiesThroughTheDisplaysClipboard) {
    // Nobody holds the clipboard: Ctrl+V pastes nothing, at once.
    Keys({"ctrl+l"});
    const Window dialog = x_.WaitForWindow("Lot Size");
    ASSERT_NE(dialog, 0u) << "no dialog";
    ASSERT_TRUE(x_.WaitForFocus(dialog)) << "the dialog does not have the keys";
    Keys({"ctrl+v", "ctrl+c"});
    std::string text;
    EXPECT_TRUE(WaitForClipboardText(x_, "150", &text))
        << "the width field changed or did not copy: " << text;

    // Another program's text, with characters beyond ASCII, pastes over the
    // selected width; copied back, it reaches the other programs whole.
    ClipboardOwner xclip(x_, "XCLIP42 \xC3\xA9\xE2\x82\xAC");
    ASSERT_TRUE(xclip.Started()) << "no xclip";
    Keys({"ctrl+v", "shift+Home", "ctrl+c"});
    EXPECT_TRUE(xclip.Ended()) << "the copy did not take the clipboard";
    EXPECT_EQ(ClipboardText(x_), "XCLIP42 \xC3\xA9\xE2\x82\xAC");
    Keys({"Escape"});
}

// An owner that never gives its text, only events of another target every
// 100 ms: the paste gives up within its time in all, the field keeps its
// text, and the copy that follows takes the clipboard at once.
TEST_F(OtherPrograms, APasteFromAnOwnerThatStallsEndsWithinASecond) {
    Keys({"ctrl+l"});
    const Window dialog = x_.WaitForWindow("Lot Size");
    ASSERT_NE(dialog, 0u) << "no dialog";
    ASSERT_TRUE(x_.WaitForFocus(dialog)) << "the dialog does not have the keys";
    ASSERT_NO_FATAL_FAILURE(ExpectAPasteFromAStallingOwnerToGiveUp(x_));
    EXPECT_EQ(ClipboardText(x_), "150") << "the width field changed or did not copy";
    Keys({"Escape"});
}
