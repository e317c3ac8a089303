/*
 * Gives the plan benchmarks a shared window, cached designs and a baseline for drawing cost. The
 * first call to any accessor builds the session, window and DC, and later calls reuse them.
 * RecordSegments turns drawing calls on that DC into device-pixel lines, which Reference::Draw
 * then replays into plain memory.
 */
#include "bench_world.h"

#include <cmath>
#include <map>
#include <memory>

#include "gdi/dc.h"
#include "plat/harness.h"
#include "model/model.h"
#include "plan_scene.h"

namespace bench {
namespace {

// Returning 1 for the erase keeps the default background fill out, and the empty
// BeginPaint/EndPaint pair validates the window so WM_PAINT stops coming.
LRESULT CALLBACK PlanProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_ERASEBKGND) return 1;
    if (msg == WM_PAINT) {
        PAINTSTRUCT ps;
        BeginPaint(hwnd, &ps);
        EndPaint(hwnd, &ps);
        return 0;
    }
    return DefWindowProcA(hwnd, msg, wp, lp);
}

struct World {
    std::unique_ptr<harness::Session> session;
    HWND plan = nullptr;
    HDC dc = nullptr;
    std::map<int, DocumentRecord*> designs;

    World() {
        harness::Options options;
        options.width = kWidth;
        options.height = kHeight;
        // Every object's ESCAPE poll is a read of the virtual clock: many
        // redraws without input are no stalled loop here.
        options.stallMs = UINT32_MAX;
        session = std::make_unique<harness::Session>(options);
        session->OnModal([](harness::ModalEvent& e, intptr_t& result) {
            if (e.kind != "messagebox") return false;
            result = IDOK;
            return true;
        });
        WNDCLASSA wc{};
        // The window keeps one DC of its own, so the handle and the origin set below stay in force
        // for every later drawing call.
        wc.style = CS_OWNDC;
        wc.lpfnWndProc = PlanProc;
        wc.lpszClassName = "PlanBench";
        RegisterClassA(&wc);
        plan = CreateWindowExA(0, "PlanBench", "", WS_POPUP | WS_VISIBLE, 0, 0, kWidth, kHeight,
                               nullptr, nullptr, nullptr, nullptr);
        session->Run();
        dc = GetDC(plan);
        // Logical (-512, -512) falls on device (0, 0), so logical (0, 0) lands on pixel (512,
        // 512).
        SetWindowOrgEx(dc, -kWidth / 2, -kHeight / 2, nullptr);
    }
};

World& world() {
    // Lives as long as the process; the harness removes its folder at exit.
    static World* w = new World;
    return *w;
}

}  // namespace

HWND PlanWindow() {
    return world().plan;
}

HDC PlanDC() {
    return world().dc;
}

RECT PlanRect() {
    return RECT{-kWidth / 2, -kHeight / 2, kWidth / 2, kHeight / 2};
}

DocumentRecord* MixedDesign(int objects) {
    World& w = world();
    // A reference into the map: a new size starts as null, and the assignment below fills the
    // cache.
    DocumentRecord*& doc = w.designs[objects];
    if (!doc) {
        doc = NewDocumentRecord();
        scene::SetUpTopView(doc, w.plan);
        scene::BuildMixedPlan(doc, objects);
    }
    // Repeated on cached designs too, since another design or zoom may have been set since.
    scene::SetUpTopView(doc, w.plan);
    Set(doc->settings, DS_ZOOM, kZoom);
    return doc;
}

std::vector<Segment> RecordSegments(const std::function<void()>& draw) {
    HDC hdc = PlanDC();
    BeginPath(hdc);
    draw();
    EndPath(hdc);
    std::vector<Segment> out;
    const plat::gdi::DC* dc = plat::gdi::GetDC(hdc);
    for (const plat::gdi::PathFigure& f : dc->s.path.figures) {
        bool whole = true;
        for (const plat::gdi::PathPoint& p : f.points)
            whole = whole && p.x == std::floor(p.x) && p.y == std::floor(p.y);
        if (!whole || f.points.size() < 2) continue;
        const size_t n = f.points.size();
        // Four points give three segments when open; when closed, i = 3 also joins point 3 to
        // point 0.
        for (size_t i = 0; i + (f.closed ? 0 : 1) < n; ++i) {
            const plat::gdi::PathPoint& a = f.points[i];
            const plat::gdi::PathPoint& b = f.points[(i + 1) % n];
            out.push_back(Segment{int(a.x), int(a.y), int(b.x), int(b.y)});
        }
    }
    AbortPath(hdc);
    return out;
}

Reference::Reference() : pixels_(size_t(kWidth) * kHeight) {}

void Reference::Clear(uint32_t value) {
    std::fill(pixels_.begin(), pixels_.end(), value);
}

void Reference::Draw(const std::vector<Segment>& segments, uint32_t value, bool invert) {
    uint32_t* px = pixels_.data();
    for (const Segment& s : segments) {
        int x = s.x0, y = s.y0;
        const int dx = std::abs(s.x1 - s.x0), dy = -std::abs(s.y1 - s.y0);
        const int sx = s.x0 < s.x1 ? 1 : -1, sy = s.y0 < s.y1 ? 1 : -1;
        int err = dx + dy;
        // Stopping before the end point writes a polyline's joints once, so inverting doesn't
        // cancel itself there; a zero-length segment writes nothing.
        while (x != s.x1 || y != s.y1) {
            // A negative coordinate wraps to a huge unsigned value, so one comparison checks both
            // bounds.
            if (unsigned(x) < unsigned(kWidth) && unsigned(y) < unsigned(kHeight)) {
                uint32_t& p = px[size_t(y) * kWidth + x];
                p = invert ? ~p & 0xFFFFFFu : value;
            }
            // Both tests use this one value, so a step can be diagonal: (0,0) to (3,1) writes
            // (0,0), (1,0), (2,1).
            const int e2 = 2 * err;
            if (e2 >= dy) err += dy, x += sx;
            if (e2 <= dx) err += dx, y += sy;
        }
    }
}

}  // namespace bench
