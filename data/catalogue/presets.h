// The presets of the drawing tools under the program folder's "Textures":
// templates written by the program's own design-file writer from designs
// made with the tools' object makers, each with the preview the plan view
// draws of it, and the previews of the door, window and gate presets, which
// set tool defaults instead of inserting a template.
#pragma once

#include <windows.h>

#include <stdexcept>
#include <string>

#include "model/model.h"
#include "planview/planview.h"
#include "tools/tools.h"

namespace cat {

// A fresh design, current while it lives, seen from straight above at zoom 1,
// with the tools' defaults as a new design has them.
class PresetDesign {
public:
    PresetDesign() {
        doc_ = NewDocumentRecord();
        if (!doc_) throw std::runtime_error("no design");
        gCurrentDocument = doc_;
        Set(doc_->settings, DS_ZOOM, 1.0f);
        gViewTiltAngle = 90.0f;
        gViewTurnAngle = 0.0f;
        gScaledView = 0;
        SetupViewTransform(gViewTiltAngle, gViewTurnAngle, &gCosViewTilt, &gSinViewTilt,
                           &gCosViewTurn, &gSinViewTurn, gScaledView);
        gToolModifiers = 0;
    }
    ~PresetDesign() {
        FreeDocumentRecord(doc_);
        gCurrentDocument = nullptr;
    }
    PresetDesign(const PresetDesign&) = delete;
    PresetDesign& operator=(const PresetDesign&) = delete;

    DocumentRecord* doc() const { return doc_; }
    DesignSettings* settings() const { return doc_->settings; }

private:
    DocumentRecord* doc_;
};

// The tools make their curves on the plan's device context (arcs and ovals
// are sampled there) and draw their feedback on it: a hidden window stands
// in for the plan while the presets are made. Nothing is shown.
class SketchWindow {
public:
    SketchWindow() {
        WNDCLASSA wc{};
        wc.lpfnWndProc = DefWindowProcA;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "CatalogueSketch";
        RegisterClassA(&wc);
        window_ = CreateWindowExA(0, "CatalogueSketch", "", WS_POPUP, 0, 0, 640, 480, nullptr,
                                  nullptr, wc.hInstance, nullptr);
        if (!window_) throw std::runtime_error("no window to sketch the presets on");
        gPlanWindow = window_;
    }
    ~SketchWindow() {
        gPlanWindow = nullptr;
        DestroyWindow(window_);
    }
    SketchWindow(const SketchWindow&) = delete;
    SketchWindow& operator=(const SketchWindow&) = delete;

private:
    HWND window_;
};

// Needs the layers connected (ConnectTools), a sketch window and no current
// design; leaves none current.
void WritePresets(const std::string& app);

}  // namespace cat
