// The design program among other programs of the display (Xvfb, no window
// manager, real input through xdotool): a preset dropped where another
// program's window covers the plan adds nothing, and beside it adds the
// room; a dialog field pastes what another program copied and copies for
// the others, in their encoding, and with nobody holding the clipboard a
// paste brings nothing; a paste of a text given in parts gets as much as
// the field holds of a large one, all of one sent slowly, and ends soon
// after the owner stops sending.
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
    // The Lot Size dialog, its width field holding the keys (its text
    // "150" selected).
    void OpenLotSize() const {
        Keys({"ctrl+l"});
        const Window dialog = x_.WaitForWindow("Lot Size");
        ASSERT_NE(dialog, 0u) << "no dialog";
        ASSERT_TRUE(x_.WaitForFocus(dialog)) << "the dialog does not have the keys";
    }
};

// A text of one line, of letters, digits, '+' and '/', as base64 writes;
// another for another seed.
std::string OneLineText(size_t size, uint32_t seed = 12345) {
    static const char kDigits[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string text(size, 'A');
    for (char& c : text) {
        seed = seed * 1103515245u + 12345u;
        c = kDigits[(seed >> 16) & 63];
    }
    return text;
}

// The most an edit field holds.
constexpr size_t kFieldLimit = 32767;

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

// Large texts on one line from xclip, which gives 300 kilobytes at once and
// ten megabytes in parts of a megabyte: the field gets the first 32,767
// characters of each, and xclip, given the rest of its transfer as it
// should be, ends once the copy after it takes the clipboard.
TEST_F(OtherPrograms, ALargePasteGivesTheFieldAllItHolds) {
    ASSERT_NO_FATAL_FAILURE(OpenLotSize());
    for (const size_t size : {300'000, 10'000'000}) {
        const std::string text = OneLineText(size, static_cast<uint32_t>(size));
        ClipboardOwner xclip(x_, text);
        ASSERT_TRUE(xclip.Started()) << "no xclip";
        Keys({"ctrl+v", "shift+Home", "ctrl+c"});
        EXPECT_TRUE(xclip.Ended()) << size << " bytes: xclip still serves, or the copy did not "
                                   << "take the clipboard";
        std::string got;
        EXPECT_TRUE(WaitForClipboardText(x_, text.substr(0, kFieldLimit), &got))
            << size << " bytes: the field holds " << got.size()
            << " characters: " << got.substr(0, 40);
    }
    Keys({"Escape"});
}

// An owner that sends its text in six parts, each 200 ms after the last
// was taken: the paste waits for each, 1.4 s in all, and gets the whole.
TEST_F(OtherPrograms, APasteOfATextSentSlowlyInPartsGetsItAll) {
    ASSERT_NO_FATAL_FAILURE(OpenLotSize());
    const std::string text = OneLineText(6 * 3000);
    PartsOwner owner(x_, text, 3000, 200ms);
    ASSERT_TRUE(owner.Started()) << "the owner did not take the clipboard";
    Keys({"ctrl+v", "shift+Home", "ctrl+c"});
    std::string got;
    EXPECT_TRUE(WaitForClipboardText(x_, text, &got))
        << "the field holds " << got.size() << " characters after " << owner.PartsSent()
        << " parts";
    EXPECT_TRUE(owner.Ended()) << "the transfer's end was not taken";
    EXPECT_GE(owner.Transfer(), 1400ms);
}

// An owner that stops after two parts of its text: the paste gives up
// within a second of the last, the field keeps its text, and the copy after
// it takes the clipboard.
TEST_F(OtherPrograms, APasteFromAnOwnerThatStopsSendingPartsEndsWithinASecond) {
    ASSERT_NO_FATAL_FAILURE(OpenLotSize());
    PartsOwner owner(x_, OneLineText(5 * 3000), 3000, 100ms, 2);
    ASSERT_TRUE(owner.Started()) << "the owner did not take the clipboard";
    Keys({"ctrl+v", "ctrl+c"});
    EXPECT_TRUE(Eventually([&] { return owner.Lost(); }, 5000ms))
        << "the paste still waits after " << owner.PartsSent() << " parts";
    EXPECT_EQ(owner.PartsSent(), 2);
    EXPECT_EQ(owner.Requests(), 1);
    EXPECT_GE(owner.HeldAfterLastPart(), 0ms);
    EXPECT_LT(owner.HeldAfterLastPart(), 1000ms) << "the paste waited too long";
    EXPECT_EQ(ClipboardText(x_), "150") << "the width field changed or did not copy";
    Keys({"Escape"});
}

// While a paste waits for an owner that keeps sending, another program's
// window moved over the dialog and away leaves the dialog's picture, shown
// again at once.
TEST_F(OtherPrograms, TheDialogShowsAgainWhileAPasteWaits) {
    ASSERT_NO_FATAL_FAILURE(OpenLotSize());
    const Window dialog = x_.WaitForWindow("Lot Size");
    ASSERT_NO_FATAL_FAILURE(
        ExpectAPictureUncoveredWhileAPasteWaitsToShowAgain(x_, x_.Placement(dialog)));
    EXPECT_EQ(ClipboardText(x_), "150") << "the width field changed or did not copy";
    Keys({"Escape"});
}

// An owner that keeps sending, a part of 100 bytes each 200 ms for eight
// seconds: the paste ends at its bound of five seconds with nothing, and the
// owner is given the rest of its transfer afterwards.
TEST_F(OtherPrograms, APasteOfATextThatKeepsComingEndsAtItsBound) {
    ASSERT_NO_FATAL_FAILURE(OpenLotSize());
    PartsOwner owner(x_, OneLineText(40 * 100), 100, 200ms);
    ASSERT_TRUE(owner.Started()) << "the owner did not take the clipboard";
    Keys({"ctrl+v", "ctrl+c"});
    EXPECT_TRUE(Eventually([&] { return owner.Lost(); }, 10000ms))
        << "the paste still waits after " << owner.PartsSent() << " parts";
    EXPECT_GE(owner.HeldAfterRequest(), 4000ms) << "the paste stopped early";
    EXPECT_LT(owner.HeldAfterRequest(), 7000ms) << "the paste waited too long";
    EXPECT_EQ(ClipboardText(x_), "150") << "the width field changed or did not copy";
    EXPECT_TRUE(Eventually([&] { return owner.Ended(); })) << "the rest was not taken";
    Keys({"Escape"});
}
