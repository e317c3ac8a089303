// The face records of the scene, the scene list with its append, the freeing
// of the whole scene or of one object's faces, and the per-object refresh.
#include <cmath>
#include <cstdlib>

#include "model/document.h"
#include "model/flatten.h"
#include "view3d/scene.h"
#include "view3d/view3d.h"
#include "view3d/view3d_internal.h"

FaceRecord* gSceneFaces = nullptr;
uint8_t gSceneChanged = 0;
uint8_t gOrbiskDirty = 1;
ObjectRecord* gBuildObject = nullptr;
ObjectRecord* gBuildPart = nullptr;
FaceRecord* gBuildFace = nullptr;

namespace {

FaceRecord* gSceneTail = nullptr;  // the last face, kept by every change of the list

// Owner kinds whose faces are two-sided.
bool IsTwoSidedKind(int16_t kind) {
    switch (kind) {
        case 13:
        case 15:
        case 18:
        case 19:
        case 21:
        case 22:
        case 23:
        case 25:
        case 26:
        case 27:
        case 36:
        case 38:
        case 39:
        case 40:
        case 42:
        case 43:
        case 44:
        case 45:
        case 46:
        case 47:
        case 48:
        case 49:
        case 50:
        case 51:
        case 52: return true;
        default: return false;
    }
}

void Unlink(FaceRecord* face) {
    if (face->previous)
        face->previous->next = face->next;
    else
        gSceneFaces = face->next;
    if (face->next)
        face->next->previous = face->previous;
    else
        gSceneTail = face->previous;
    face->previous = face->next = nullptr;
}

template <typename Match>
void FreeMatchingFaces(Match match) {
    if (!gSceneFaces) return;
    DeleteSceneList();
    for (FaceRecord* f = gSceneFaces; f;) {
        FaceRecord* next = f->next;
        if (match(f)) {
            Unlink(f);
            DisposeFace(f);
        }
        f = next;
    }
}

}  // namespace

FaceRecord* NewFace() {
    auto* face = static_cast<FaceRecord*>(std::calloc(1, sizeof(FaceRecord)));
    if (!face) return nullptr;
    face->capRepeatU = face->capRepeatV = 1.0f;
    face->sideRepeatU = face->sideRepeatV = 1.0f;
    face->billboardHalfWidth = face->billboardHeight = 1.0f;
    return face;
}

void DisposeFacePolygon(FacePolygon* polygon) {
    if (!polygon) return;
    FreeFlatPoints(polygon->points);
    std::free(polygon);
}

void DisposeFacePolygons(FacePolygon* first) {
    while (first) {
        FacePolygon* next = first->next;
        DisposeFacePolygon(first);
        first = next;
    }
}

void DisposeFace(FaceRecord* face) {
    if (!face) return;
    DisposeFacePolygons(face->polygons);
    std::free(face);
}

FacePolygon* NewFacePolygon(FlatPoint* points, int32_t pointCount, float normalX, float normalY,
                            float normalZ) {
    if (!points) return nullptr;
    auto* polygon = static_cast<FacePolygon*>(std::calloc(1, sizeof(FacePolygon)));
    if (!polygon) return nullptr;
    // A normal is never lengthened: only one whose largest component reaches
    // 1.0 is scaled so that it becomes 0.99.
    const float m =
        std::fmax(std::fabs(normalX), std::fmax(std::fabs(normalY), std::fabs(normalZ)));
    if (m >= 1.0f) {
        const float k = 0.99f / m;
        normalX *= k;
        normalY *= k;
        normalZ *= k;
    }
    polygon->points = points;
    polygon->pointCount = pointCount;
    polygon->normalX = normalX;
    polygon->normalY = normalY;
    polygon->normalZ = normalZ;
    return polygon;
}

void AddFacePolygon(FlatPoint* points, int32_t pointCount, float normalX, float normalY,
                    float normalZ, FaceRecord* face) {
    FacePolygon* polygon =
        face ? NewFacePolygon(points, pointCount, normalX, normalY, normalZ) : nullptr;
    if (!polygon) {
        FreeFlatPoints(points);
        return;
    }
    if (!face->polygons) {
        face->polygons = polygon;
        return;
    }
    FacePolygon* last = face->polygons;
    while (last->next) last = last->next;
    last->next = polygon;
    polygon->previous = last;
}

void AddFaceToScene(FaceRecord* face, ObjectRecord* owner) {
    if (!face) return;
    // A face that cannot enter the scene is not kept anywhere else either.
    if (!owner || !gCurrentDocument || !gCurrentDocument->settings) {
        DisposeFace(face);
        return;
    }
    face->faceOwner = owner;
    face->builtObject = gBuildObject;
    face->builtPart = gBuildPart;
    if (gBuildPart) face->builtPartKind = uint16_t(gBuildPart->kind);
    if (owner->kind == OBJ_ROOF)
        face->sides = owner->variant != 0 ? 2 : 1;
    else
        face->sides = IsTwoSidedKind(owner->kind) ? 2 : 1;
    if (face->faceKind != FACE_BILLBOARD && owner->kind != OBJ_ROOF) DecomposeFace(face);
    face->next = nullptr;
    if (!gSceneFaces) gSceneTail = nullptr;
    face->previous = gSceneTail;
    if (gSceneTail)
        gSceneTail->next = face;
    else
        gSceneFaces = face;
    gSceneTail = face;
    gSceneChanged = 1;
}

void FreeSceneFaces() {
    if (!gSceneFaces) return;
    DeleteSceneList();
    for (FaceRecord* f = gSceneFaces; f;) {
        FaceRecord* next = f->next;
        DisposeFace(f);
        f = next;
    }
    gSceneFaces = nullptr;
    gSceneTail = nullptr;
}

void FreeObjectFaces(ObjectRecord* object) {
    if (!object) return;
    FreeMatchingFaces([object](const FaceRecord* f) { return f->builtObject == object; });
}

void FreeFacesOfRecord(ObjectRecord* record) {
    if (!record) return;
    FreeMatchingFaces([record](const FaceRecord* f) {
        return f->builtObject == record || f->builtPart == record || f->faceOwner == record;
    });
}

uint32_t CountSceneFaces() {
    uint32_t n = 0;
    for (const FaceRecord* f = gSceneFaces; f; f = f->next) ++n;
    return n;
}

void UpdateObject3D(ObjectRecord* object) {
    if (!gOrbiskWindow) return;
    if (!IsWindowVisible(gOrbiskWindow)) {
        gOrbiskDirty = 1;
        return;
    }
    gOrbiskDirty = 0;
    if (!object) return;
    HCURSOR previous = SetCursor(LoadCursorA(nullptr, IDC_WAIT));
    FreeObjectFaces(object);
    BuildObject3D(object);
    if (previous) SetCursor(previous);
}

bool Redraw3DView() {
    if (gRenderWindow)
        RedrawWindow(gRenderWindow, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    return true;
}
