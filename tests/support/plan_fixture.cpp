/*
 * Drives the design program through its windows and reads back what it shows. Handlers registered
 * with the session answer menus, message boxes and file choosers; they run later, when the program
 * opens one, so an answer must be in place before the input that causes it. Points go from model
 * to view, then through the plan's window origin to client and screen coordinates, where the mouse
 * helpers click. Dialog helpers find their windows through the session's modal log.
 */
#include "plan_fixture.h"

#include <commdlg.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "builders/builders.h"
#include "opening_maker.h"
#include "model/document.h"
#include "model/objects.h"
#include "model/projection.h"
#include "model/settings.h"
#include "model/units.h"
#include "planview/planview.h"
#include "shell/shell.h"
#include "tools/tools.h"
#include "shared/rounding.h"

namespace {

// The items of a pop-up, one a line: "-" for a separator, "[x] " before a
// checked item's text.
std::string MenuText(HMENU menu) {
    // A menu of Cut, a separator and a checked Grid gives "Cut\n-\n[x] Grid": the newline goes
    // before each item but the first, so none trails.
    std::string out;
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        if (i) out += "\n";
        UINT state = GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION);
        if (state & MF_SEPARATOR) {
            out += "-";
            continue;
        }
        // Zeroed, so an item without text adds nothing; a text over 127 characters is cut to fit.
        char text[128] = {};
        GetMenuStringA(menu, static_cast<UINT>(i), text, sizeof(text), MF_BYPOSITION);
        if (state & MF_CHECKED) out += "[x] ";
        out += text;
    }
    return out;
}

}  // namespace

void PlanUi::SetUp() {
    ProgramFixture::SetUp();
    // A failed ASSERT in the base set-up only leaves that function, so this has to stop before the
    // session is used.
    if (HasFatalFailure()) return;
    // Pop-up menus are answered, unless a test lets them run.
    S().OnModal([this](harness::ModalEvent& e, intptr_t& r) {
        // showMenus_ is read as each menu opens, so a test can switch it midway. Returning false
        // declines the event.
        if (e.kind != "menu" || showMenus_) return false;
        menus_.push_back(MenuText(static_cast<HMENU>(e.data)));
        r = static_cast<intptr_t>(menuAnswer_);
        // An answer serves one menu; the next is cancelled with 0 unless AnswerMenu is called
        // again.
        menuAnswer_ = 0;
        return true;
    });
    ASSERT_NE(Plan(), nullptr);
    ASSERT_NE(Doc(), nullptr);
    // Marks where the log stood after start-up, so that Dialogs() reports only what came later.
    startModals_ = S().ModalLog().size();
}

DocumentRecord* PlanUi::Doc() const {
    return gCurrentDocument;
}
DesignSettings* PlanUi::Settings() const {
    return Doc() ? Doc()->settings : nullptr;
}
HWND PlanUi::Plan() const {
    return gPlanWindow;
}
HWND PlanUi::DesignWindow() const {
    return gPlanWindow ? GetParent(gPlanWindow) : nullptr;
}
LayerRecord* PlanUi::Floor() const {
    return Doc() ? Doc()->workingLayer : nullptr;
}

void PlanUi::Command(uint16_t id, LPARAM lParam) {
    Do([id, lParam] { SendFrameCommand(id, lParam); });
}

void PlanUi::Repaint() {
    // Invalidating only marks the area; UpdateWindow then has WM_PAINT handled at once instead of
    // when the message queue runs empty.
    Do([] {
        InvalidatePlan();
        UpdateWindow(gPlanWindow);
    });
}

ObjectRecord* PlanUi::Make(int16_t kind, std::initializer_list<std::pair<float, float>> xz,
                           uint8_t closed) {
    const float zero[4] = {0, 0, 0, 0};
    ObjectRecord* o = NewObject(kind, closed, 1, RGB16_UNSET, RGB16_BLACK, 1.0f, 6, 0, zero,
                                nullptr, nullptr, nullptr, Floor(), nullptr);
    for (auto [x, z] : xz)
        AppendVertex(NewVertex(1, 0, 0, 0, 0, 0, x, 0, z, 0, 0, 0, 0, 0, 0, o), o);
    // All the points form a single row. The bounds are computed last, once the vertices are in
    // place.
    o->rowCount = 1;
    AddObjectToLayer(o, Floor());
    RecomputeObjectBounds(o);
    return o;
}

ObjectRecord* PlanUi::MakeWall(std::initializer_list<std::pair<float, float>> xz, uint8_t closed) {
    ObjectRecord* wall = Make(OBJ_WALL, xz, closed);
    wall->size = 4.0f;
    wall->params[0] = 96.0f;
    // The size and params[0] must be set before the rebuild. Make took the bounds before any of
    // this, so they are computed again afterwards.
    Do([wall] { RebuildWall(wall); });
    RecomputeObjectBounds(wall);
    return wall;
}

ObjectRecord* PlanUi::MakeOpening(int16_t kind, ObjectRecord* host, uint32_t index) {
    // The opening is linked as a child of the host, not into the floor's list, so CountObjects
    // does not count it. Its parts are not built here. On the last vertex the segment runs back to
    // the first.
    return MakeHostedOpening(kind, host, index);
}

int PlanUi::CountObjects(const LayerRecord* layer) {
    int n = 0;
    // Counts the layer's own list without descending into children; a null layer counts as 0.
    for (const ObjectRecord* o = layer ? layer->firstObject : nullptr; o; o = o->next) ++n;
    return n;
}

void PlanUi::MarkModified(bool modified) {
    Set(Settings(), DS_MODIFIED, modified ? 1 : 0);
}

POINT PlanUi::ScreenOf(float x, float depth) const {
    float vx = x, vy = 0.0f, vz = depth;
    TransformToView(&vx, &vy, &vz, gCosViewTilt, gSinViewTilt, gCosViewTurn, gSinViewTurn,
                    gViewOriginX, gViewOriginY, gViewOriginZ, 1);
    // The view point is rounded first, then the window origin is taken off: view (300.2, 199.8)
    // with origin (40, 10) gives client (260, 190), which ClientToScreen then moves to the screen.
    POINT p{RoundToI16(vx), RoundToI16(vy)};
    POINT o = PlanOrigin();
    p.x -= o.x;
    p.y -= o.y;
    ClientToScreen(Plan(), &p);
    return p;
}

void PlanUi::ClientOf(float x, float depth, float* cx, float* cy) const {
    // The same path as ScreenOf, stopped before rounding and the move to the screen, so that
    // fractions of a pixel survive.
    float vx = x, vy = 0.0f, vz = depth;
    TransformToView(&vx, &vy, &vz, gCosViewTilt, gSinViewTilt, gCosViewTurn, gSinViewTurn,
                    gViewOriginX, gViewOriginY, gViewOriginZ, 1);
    POINT o = PlanOrigin();
    *cx = vx - float(o.x);
    *cy = vy - float(o.y);
}

void PlanUi::ModelOf(POINT screen, float* x, float* depth) const {
    // Undoes ScreenOf in reverse order: the origin is added back before the view is inverted. A
    // screen point carries no view depth, so vz goes in as 0, and the resulting height is dropped.
    // The zoom is taken out last.
    ScreenToClient(Plan(), &screen);
    POINT o = PlanOrigin();
    float vx = float(screen.x + o.x), vy = float(screen.y + o.y), vz = 0;
    TransformFromView(&vx, &vy, &vz, gCosViewTilt, gSinViewTilt, gCosViewTurn, gSinViewTurn,
                      gViewOriginX, gViewOriginY, gViewOriginZ);
    *x = UnzoomFloat(vx);
    *depth = UnzoomFloat(vz);
}

POINT PlanUi::ScreenOfClient(HWND window, int x, int y) const {
    POINT p{x, y};
    ClientToScreen(window, &p);
    return p;
}

COLORREF PlanUi::ClientPixel(HWND window, int x, int y) const {
    POINT p = ScreenOfClient(window, x, y);
    return S().Pixel(p.x, p.y);
}

POINT PlanUi::PlanOrigin() const {
    // Read afresh on each call, so conversions follow the origin as it stands now. A point kept
    // from before a change of origin is stale.
    POINT o{};
    HDC dc = GetDC(Plan());
    GetWindowOrgEx(dc, &o);
    ReleaseDC(Plan(), dc);
    return o;
}

HWND PlanUi::Pane() const {
    return Doc() ? Doc()->readoutPane : nullptr;
}

bool PlanUi::PaneShows(const std::string& text, int x) const {
    RECT r;
    GetClientRect(Pane(), &r);
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    // The expected picture is drawn off screen in a bitmap compatible with the screen, then
    // compared pixel by pixel with the pane.
    HBITMAP bitmap = CreateCompatibleBitmap(screen, r.right, r.bottom);
    HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
    RECT all{0, 0, r.right, r.bottom};
    HBRUSH face = CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
    FillRect(dc, &all, face);
    DeleteObject(face);
    LOGFONTA lf = {};
    // A negative height asks for characters 11 pixels high, not a cell of 11.
    lf.lfHeight = -11;
    lf.lfPitchAndFamily = 52;
    strcpy(lf.lfFaceName, "Arial");
    HFONT font = CreateFontIndirectA(&lf);
    HGDIOBJ oldFont = SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    // Makes the y of 12 below the baseline of the text instead of its top.
    SetTextAlign(dc, TA_BASELINE);
    TextOutA(dc, x, 12, text.c_str(), static_cast<int>(text.size()));
    bool same = true;
    // Columns 53 to 269 are compared over the full height, so stray pixels beside the text fail
    // too. The first difference ends both loops.
    for (int y = 0; y < r.bottom && same; ++y)
        for (int px = 53; px < 270 && same; ++px)
            same = GetPixel(dc, px, y) == ClientPixel(Pane(), px, y);
    // The old objects go back in before the font and bitmap are deleted, since GDI objects must
    // not be deleted while selected into a DC.
    SelectObject(dc, oldFont);
    DeleteObject(font);
    SelectObject(dc, oldBitmap);
    DeleteObject(bitmap);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
    return same;
}

void PlanUi::Click(POINT p, int button) {
    S().Pause(1000);  // never the second click of a double click
    S().Click(p.x, p.y, button);
    S().Run();
}

void PlanUi::ShiftClick(POINT p) {
    // Each step runs to its end: the press reads SHIFT as it is then.
    S().KeyDown(VK_SHIFT);
    S().Run();
    S().Pause(1000);
    S().Click(p.x, p.y);
    S().Run();
    // The release is run to its end too, so that the next input does not find SHIFT still down.
    S().KeyUp(VK_SHIFT);
    S().Run();
}

void PlanUi::DoubleClick(POINT p) {
    S().Pause(1000);
    S().DoubleClick(p.x, p.y);
    S().Run();
}

void PlanUi::Answer(const std::string& text, int button) {
    // The handler outlives this call, so its flag lives on the heap, shared by any copies of the
    // handler. Once set, later boxes with the same text pass to other handlers.
    auto answered = std::make_shared<bool>(false);
    S().OnModal([this, text, button, answered](harness::ModalEvent& e, intptr_t& r) {
        if (*answered || e.kind != "messagebox" || e.text.find(text) == std::string::npos)
            return false;
        *answered = true;
        // The same "caption|text" form as OnMessageBox writes, so Boxes() can be compared in one
        // format.
        boxes_.push_back(e.caption + "|" + e.text);
        r = button;
        return true;
    });
}

void PlanUi::SaveAs(const std::string& name) {
    auto answered = std::make_shared<bool>(false);
    S().OnModal([this, name, answered](harness::ModalEvent& e, intptr_t& r) {
        if (*answered || e.kind != "savefile") return false;
        *answered = true;
        auto* ofn = static_cast<OPENFILENAMEA*>(e.data);
        std::string path = S().Folder() + "/" + name;
        // Cut to the caller's buffer, with its terminator. Only the path is filled in; the
        // structure's other fields stay as the program set them.
        snprintf(ofn->lpstrFile, ofn->nMaxFile, "%s", path.c_str());
        // Nonzero is what the chooser returns when the user confirms.
        r = 1;
        return true;
    });
}

void PlanUi::OpenAs(const std::string& name) {
    const std::string path = S().Folder() + "/" + name;
    auto answered = std::make_shared<bool>(false);
    S().OnModal([path, answered](harness::ModalEvent& e, intptr_t& r) {
        if (*answered || e.kind != "openfile") return false;
        *answered = true;
        auto* ofn = static_cast<OPENFILENAMEA*>(e.data);
        snprintf(ofn->lpstrFile, ofn->nMaxFile, "%s", path.c_str());
        r = 1;
        return true;
    });
}

HWND PlanUi::Dialog() const {
    const auto& log = S().ModalLog();
    // Searched from the newest entry back, so a dialog opened over another is found first. The log
    // also holds closed dialogs, hence the window checks.
    for (size_t i = log.size(); i-- > 0;) {
        const harness::ModalEvent& e = log[i];
        if (e.kind != "dialog" && e.kind != "propertysheet") continue;
        if (e.hwnd && IsWindow(e.hwnd) && IsWindowVisible(e.hwnd)) return e.hwnd;
    }
    return nullptr;
}

HWND PlanUi::Item(int id) const {
    HWND d = Dialog();
    if (!d) return nullptr;
    // GetDlgItem sees direct children only, so a sheet's own buttons are found here and the
    // controls on its pages below. Hidden pages are skipped, so an id used on several pages gives
    // the one shown.
    if (HWND item = GetDlgItem(d, id)) return item;
    // The controls of a sheet's pages.
    for (HWND page = GetWindow(d, GW_CHILD); page; page = GetWindow(page, GW_HWNDNEXT))
        if (IsWindowVisible(page))
            if (HWND item = GetDlgItem(page, id)) return item;
    return nullptr;
}

void PlanUi::ClickItem(int id) {
    HWND item = Item(id);
    ASSERT_NE(item, nullptr) << "no control " << id;
    RECT r{};
    GetClientRect(item, &r);
    POINT p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    ClientToScreen(item, &p);
    Click(p);
}

void PlanUi::Fill(int id, const std::string& text) {
    ClickItem(id);
    // END, then SHIFT+HOME, selects the whole line, so typing replaces it: "12.5" filled with "8"
    // becomes "8".
    S().Key(VK_END);
    S().KeyDown(VK_SHIFT);
    S().Key(VK_HOME);
    S().KeyUp(VK_SHIFT);
    S().Type(text);
    S().Run();
}

void PlanUi::AnswerMenu(UINT id) {
    // There is one slot, not a queue: a second call before a menu opens replaces the first.
    menuAnswer_ = id;
}

std::vector<int> PlanUi::Dialogs() const {
    std::vector<int> ids;
    const auto& log = S().ModalLog();
    for (size_t i = startModals_; i < log.size(); ++i)
        if (log[i].kind == "dialog") ids.push_back(log[i].id);
    return ids;
}

int PlanUi::CountModal(const std::string& kind) const {
    int n = 0;
    // Counts over the whole log, start-up included, unlike Dialogs().
    for (const harness::ModalEvent& e : S().ModalLog()) n += e.kind == kind;
    return n;
}

void PlanUi::Shot(const std::string& name) const {
    std::filesystem::create_directories(PLANVIEW_SHOT_DIR);
    S().SavePng(std::string(PLANVIEW_SHOT_DIR) + "/" + name + ".png");
}
