// A current design for the file tests: a new document with its three floors,
// a real plan window (text objects get their edit windows in it), the plan
// seen from straight above at zoom 1, a program folder of its own, and every
// message box answered and recorded.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "byte_builder.h"
#include "files/files.h"
#include "plat/harness.h"
#include "current_tool.h"
#include "model/model.h"
#include "model/program.h"

class FilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        session.OnModal([this](harness::ModalEvent& e, intptr_t& result) {
            if (e.kind != "messagebox") return false;
            boxes.push_back(e);
            result = IDOK;
            return true;
        });
        std::snprintf(gAppDirectory, sizeof gAppDirectory, "%s", session.Folder().c_str());
        WNDCLASSA wc = {};
        wc.lpfnWndProc = DefWindowProcA;
        wc.lpszClassName = "FilesTestPlan";
        RegisterClassA(&wc);
        gPlanWindow = CreateWindowExA(0, "FilesTestPlan", "", WS_OVERLAPPED, 0, 0, 800, 600,
                                      nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(gPlanWindow, nullptr);
        doc = NewDocument();
        SetCurrentTool(kPointerTool);
    }

    void TearDown() override {
        gCurrentDocument = doc;
        FreeDocumentRecord(doc);
        DestroyWindow(gPlanWindow);
        gPlanWindow = nullptr;
        gCurrentDocument = nullptr;
        SetCurrentTool(kNoTool);
        gCurrentGroup = nullptr;
        gAppDirectory[0] = '\0';
    }

    // A new current document seen from above at zoom 1.
    DocumentRecord* NewDocument() {
        DocumentRecord* d = NewDocumentRecord();
        EXPECT_NE(d, nullptr);
        gCurrentDocument = d;
        Set(d->settings, DS_ZOOM, 1.0f);
        gViewTiltAngle = 90.0f;
        gViewTurnAngle = 0.0f;
        gScaledView = 0;
        SetupViewTransform(gViewTiltAngle, gViewTurnAngle, &gCosViewTilt, &gSinViewTilt,
                           &gCosViewTurn, &gSinViewTurn, gScaledView);
        return d;
    }

    LayerRecord* Floor(int n) const {
        LayerRecord* l = doc->firstLayer;
        while (l && n-- > 0) l = l->next;
        return l;
    }

    std::string Path(const std::string& name) const { return session.Folder() + "/" + name; }

    static std::vector<uint8_t> ReadBytes(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
    }

    static void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }

    // The bytes of the current design as DesignFileWrite stores them.
    std::vector<uint8_t> Saved(const std::string& name = "saved.VQR") {
        EXPECT_TRUE(DesignFileWrite(Path(name).c_str()));
        return ReadBytes(Path(name));
    }

    // An object of the given kind with one vertex per (x, depth) point, all
    // selected, one row, texture coordinates computed as the model keeps them.
    ObjectRecord* Make(int16_t kind, std::initializer_list<std::pair<float, float>> xz,
                       LayerRecord* layer, uint8_t closed = 0) {
        const float zero[4] = {0, 0, 0, 0};
        ObjectRecord* o = NewObject(kind, closed, 1, RGB16_UNSET, RGB16_BLACK, 1.0f, 6, 0, zero,
                                    nullptr, nullptr, nullptr, layer, nullptr);
        for (auto [x, z] : xz)
            AppendVertex(NewVertex(1, 1, 0, 0, 0, 0, x, 0, z, 0, 0, 0, 0, 0, 0, o), o);
        o->rowCount = 1;
        if (layer) AddObjectToLayer(o, layer);
        RecomputeObjectBounds(o);
        ComputePlanarTextureCoords(o);
        ComputeRowTextureU(o);
        return o;
    }

    // A rectangle grouped with a dimension pair on the first floor, left
    // unselected with no group open; returns the rectangle.
    ObjectRecord* GroupRectangleWithDimension() {
        ObjectRecord* a = Make(OBJ_RECTANGLE, {{0, 0}, {10, 10}}, Floor(0));
        EXPECT_NE(CreateDimensionObject(0, 0, 300, 0, 150, 40, Floor(0)), nullptr);
        ObjectRecord* pair = gCurrentGroup;
        gCurrentGroup = nullptr;
        SelectOnLayers(doc->firstLayer, SELECT_OFF, false);
        SelectDesignObject(a, SELECT_ON, false);
        SelectDesignObject(pair, SELECT_ON, false);
        EXPECT_TRUE(GroupSelectedObjects(doc->firstLayer));
        gCurrentGroup = nullptr;
        return a;
    }

    // A hosted child (door, window or deck steps) on the host's segment from
    // vertex a to vertex b.
    ObjectRecord* Host(ObjectRecord* host, int16_t kind, uint32_t a, uint32_t b) {
        VertexRecord* va = GetVertexAt(host, a);
        VertexRecord* vb = GetVertexAt(host, b);
        float mx = (va->position[0] + vb->position[0]) / 2;
        float mz = (va->position[2] + vb->position[2]) / 2;
        ObjectRecord* o = Make(kind, {{mx - 10, mz}, {mx + 10, mz}}, nullptr);
        auto* info = static_cast<OpeningInfo*>(std::calloc(1, sizeof(OpeningInfo)));
        info->kind = uint16_t(kind);
        info->style = kind == OBJ_DOOR ? 501 : 600;
        info->hostA = va;
        info->hostB = vb;
        info->centerFromA = 50.0f;
        info->centerToB = 150.0f;
        info->width = 20.0f;
        info->height = 40.0f;
        info->elevation = kind == OBJ_WINDOW ? 12.0f : 0.0f;
        info->hingeAtFirst = 1;
        info->swingAngle = 0.5f;
        info->swingSide = 4;
        info->count1 = 1;
        info->trimWidth = 3.0f;
        o->kindData = info;
        o->parent = host;
        ObjectRecord* tail = host->firstChild;
        while (tail && tail->next) tail = tail->next;
        o->previous = tail;
        (tail ? tail->next : host->firstChild) = o;
        return o;
    }

    static uint32_t CountObjects(const LayerRecord* layer) {
        uint32_t n = 0;
        for (const ObjectRecord* o = layer ? layer->firstObject : nullptr; o; o = o->next) ++n;
        return n;
    }

    static uint32_t CountChildren(const ObjectRecord* o) {
        uint32_t n = 0;
        for (const ObjectRecord* c = o->firstChild; c; c = c->next) ++n;
        return n;
    }

    // The messages shown so far, as text.
    std::vector<std::string> Messages() const {
        std::vector<std::string> out;
        for (const auto& b : boxes) out.push_back(b.text);
        return out;
    }

    harness::Session session;
    std::vector<harness::ModalEvent> boxes;
    DocumentRecord* doc = nullptr;
};

inline constexpr const char* kDamagedDesign =
    "This file has been damaged, or was created by a more recent version of Varko! Quillora.";
inline constexpr const char* kDamagedTemplate =
    "This template file has been damaged, or was created by a more recent version of Varko! "
    "Quillora.";
inline constexpr const char* kUnrecognizedCaption = "File Error - Unrecognized Format";
