// The design program with the generated catalogue of the program folder and
// its 3D view (orbisk_fixture.h, without the test design's own textures),
// with helpers to reach the strips' tiles and the frame's label and arrows.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "frame_shared/frame_state.h"
#include "palettes/palettes.h"
#include "tests/view3d/orbisk_fixture.h"

class PaletteUi : public OrbiskUi {
protected:
    void SetUp() override {
        PlanUi::SetUp();  // the catalogue's textures, not the test design's
    }
    harness::Options ProgramOptions() const override {
        harness::Options options = OrbiskUi::ProgramOptions();
        options.catalogue = true;
        return options;
    }

    // A path of the program's own form ("\\" between names) as a file of
    // this machine.
    static std::string LocalPath(const char* path) {
        std::string p = path;
        for (char& c : p)
            if (c == '\\') c = '/';
        return p;
    }
    // The tiles of a strip, top first.
    static std::vector<HWND> Tiles(HWND strip) {
        std::vector<HWND> out;
        for (HWND w = GetWindow(strip, GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT))
            out.push_back(w);
        return out;
    }
    static HWND Tile(HWND strip, uint32_t entry) { return GetDlgItem(strip, int(entry)); }
    static SymEntryRecord* SymRecord(HWND tile) {
        return reinterpret_cast<SymEntryRecord*>(GetWindowLongPtrA(tile, 0));
    }
    static PopEntryRecord* PopRecord(HWND tile) {
        return reinterpret_cast<PopEntryRecord*>(GetWindowLongPtrA(tile, 0));
    }
    // The middle of a window's client area on the screen.
    static POINT Centre(HWND w) {
        RECT r{};
        GetClientRect(w, &r);
        POINT p{r.right / 2, r.bottom / 2};
        ClientToScreen(w, &p);
        return p;
    }
    // A point of the frame's client area on the screen.
    static POINT FramePoint(int x, int y) {
        POINT p{x, y};
        ClientToScreen(gFrameWindow, &p);
        return p;
    }
    static RECT FrameClient() {
        RECT c{};
        GetClientRect(gFrameWindow, &c);
        return c;
    }
    // Clicks the strips' down arrow until the tile shows whole in its strip.
    void ScrollIntoView(HWND tile) {
        RECT strip{}, r{};
        GetWindowRect(GetParent(tile), &strip);
        const RECT c = FrameClient();
        for (int i = 0; i < 40 && (GetWindowRect(tile, &r), r.bottom > strip.bottom); ++i)
            Click(FramePoint(c.right - 27, c.bottom - 58));
    }
    // Presses the label above the strips and answers its menu with id.
    void ChooseCategory(UINT id) {
        AnswerMenu(id);
        const RECT c = FrameClient();
        Click(FramePoint(c.right - 27, c.top + 35));
    }
    // The button of a tool in any tool window ("ToolPaneClass"), none when
    // there is none on the screen.
    static HWND ToolButton(uint16_t tool) {
        HWND found = nullptr;
        std::pair<uint16_t, HWND*> query{tool, &found};
        for (HWND top = GetTopWindow(nullptr); top && !found; top = GetWindow(top, GW_HWNDNEXT))
            EnumChildWindows(
                top,
                [](HWND w, LPARAM out) -> BOOL {
                    char cls[32] = {};
                    GetClassNameA(w, cls, sizeof cls);
                    auto* p = reinterpret_cast<std::pair<uint16_t, HWND*>*>(out);
                    auto* r = reinterpret_cast<const uint16_t*>(GetWindowLongPtrA(w, 0));
                    if (std::string(cls) == "ToolPaneClass" && r && *r == p->first) {
                        *p->second = w;
                        return FALSE;
                    }
                    return TRUE;
                },
                reinterpret_cast<LPARAM>(&query));
        return found;
    }
    // Presses a tool's button with the mouse.
    void PressTool(uint16_t tool) {
        HWND button = ToolButton(tool);
        ASSERT_NE(button, nullptr) << "no button of tool " << tool;
        Click(Centre(button));
    }
    // Picks a palette tool as a user does: the Color (5246) and Texture
    // (5247) buttons of the 3D window, the Object (5248) and Plant (5251)
    // buttons of the toolbar.
    void PickPalette(int16_t tool) {
        if (tool == 5246 || tool == 5247) {
            if (!IsWindowVisible(gOrbiskWindow)) Command(5258);  // the 3D window with its buttons
            return PressTool(tool == 5247 ? 3400 : 3401);
        }
        POINT p{tool == 5251 ? 551 : 585, 15};
        ClientToScreen(gToolbarWindow, &p);
        Click(p);
    }
};
