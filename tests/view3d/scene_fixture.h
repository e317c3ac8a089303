// A current design with a visible stand-in for the Orbisk window, so that
// the scene builder builds: the model test's document, a session of its own
// (program folder, message boxes answered), and readers of the scene list.
#pragma once

#include <array>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "model_fixture.h"
#include "plat/harness.h"
#include "view3d/view3d.h"

class SceneTest : public ModelTest {
protected:
    void SetUp() override {
        session = std::make_unique<harness::Session>();
        session->OnModal([](harness::ModalEvent& e, intptr_t& result) {
            if (e.kind != "messagebox") return false;
            result = IDOK;
            return true;
        });
        std::snprintf(gAppDirectory, sizeof gAppDirectory, "%s", session->Folder().c_str());
        ModelTest::SetUp();
        WNDCLASSA wc = {};
        wc.lpfnWndProc = DefWindowProcA;
        wc.lpszClassName = "SceneTestOrbisk";
        RegisterClassA(&wc);
        gOrbiskWindow = CreateWindowExA(0, "SceneTestOrbisk", "", WS_POPUP | WS_VISIBLE, 0, 0, 50,
                                        50, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(gOrbiskWindow, nullptr);
        FreeSceneFaces();
    }

    void TearDown() override {
        FreeSceneFaces();
        DestroyWindow(gOrbiskWindow);
        gOrbiskWindow = nullptr;
        gOrbiskDirty = 1;
        ModelTest::TearDown();
        gAppDirectory[0] = '\0';
        session.reset();
    }

    static std::vector<FaceRecord*> Faces() {
        std::vector<FaceRecord*> out;
        for (FaceRecord* f = gSceneFaces; f; f = f->next) out.push_back(f);
        return out;
    }
    static std::vector<FacePolygon*> Polygons(const FaceRecord* f) {
        std::vector<FacePolygon*> out;
        for (FacePolygon* p = f->polygons; p; p = p->next) out.push_back(p);
        return out;
    }
    // A face of one polygon of the points (x, y, z), appended to the scene for
    // the owner with the given build context.
    static FaceRecord* AddFace(ObjectRecord* owner, std::vector<std::array<float, 3>> points,
                               ObjectRecord* built = nullptr, ObjectRecord* part = nullptr) {
        FaceRecord* f = NewFace();
        auto* pts = static_cast<FlatPoint*>(std::calloc(points.size(), sizeof(FlatPoint)));
        for (size_t i = 0; i < points.size(); ++i)
            pts[i] = {points[i][0], points[i][1], points[i][2], 0, 0, 0};
        AddFacePolygon(pts, int32_t(points.size()), 0, 1, 0, f);
        gBuildObject = built;
        gBuildPart = part;
        AddFaceToScene(f, owner);
        gBuildObject = gBuildPart = nullptr;
        return f;
    }

    std::unique_ptr<harness::Session> session;
};
