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
    // release there, with the other window raised before it.
    void DropRoom(Pt at, const OtherWindow& other) const {
        auto args = MoveTo(kFirstRoom);
        Append(args, {"sleep", "0.2", "mousedown", "1"});
        for (int i = 1; i <= 8; ++i) {
            Append(args, {"sleep", "0.05"});
            Append(args, MoveTo({kFirstRoom.first + (at.first - kFirstRoom.first) * i / 8,
                                 kFirstRoom.second + (at.second - kFirstRoom.second) * i / 8}));
        }
        Run(args);
        other.Raise();
        std::this_thread::sleep_for(200ms);
        const RECT r = other.Rect();
        EXPECT_EQ(x_.Count(r, kOtherColour), (r.right - r.left) * (r.bottom - r.top))
            << "the drag's outline shows over the other program's window";
        Run({"mouseup", "1", "sleep", "1.2"});
    }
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
    EXPECT_GT(Marked(beside) - plainBeside, 100) << "the room dropped beside the window is missing";

    // With the other window gone, the plan shows what it hid: no room.
    other.Close();
    std::this_thread::sleep_for(500ms);
    EXPECT_EQ(Marked(under), plainUnder) << "the drop on the other window added a room";
    Save(std::string(VDECK_BINARY_DIR) + "/tests/e2e", "x11_drop_beside_other_program");
}

TEST_F(OtherPrograms, ADialogFieldPastesAndCopiesThroughTheDisplaysClipboard) {
    // Nobody holds the clipboard: Ctrl+V pastes nothing, at once.
    Keys({"ctrl+l"});
    ASSERT_NE(x_.WaitForWindow("Lot Size"), 0u) << "no dialog";
    Keys({"ctrl+v", "ctrl+c"});
    EXPECT_EQ(ClipboardText(x_), "150") << "the width field changed or did not copy";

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
    ASSERT_NE(x_.WaitForWindow("Lot Size"), 0u) << "no dialog";
    StallingOwner owner(x_);
    ASSERT_TRUE(owner.Started()) << "the stalling owner did not take the clipboard";
    Run({"key", "ctrl+v", "key", "ctrl+c"});
    ASSERT_TRUE(Eventually([&] { return owner.Lost(); }, 5000ms))
        << "the paste still waits after " << owner.Stalls() << " events of another target";
    EXPECT_EQ(owner.Requests(), 1);
    EXPECT_GE(owner.HeldAfterRequest(), 0ms);
    EXPECT_LT(owner.HeldAfterRequest(), 1000ms) << "the paste waited too long";
    EXPECT_EQ(ClipboardText(x_), "150") << "the width field changed or did not copy";
    Keys({"Escape"});
}
