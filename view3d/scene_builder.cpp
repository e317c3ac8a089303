// The scene builder: turns the design into the faces of the scene, kind by
// kind: the generated parts of composite objects, the room floors and
// ceilings that a wall group implies, the underside of an upper floor
// covering, and every plain surface object. Nothing is built while the
// Orbisk window is hidden: the scene is only marked stale then.
#include "model/document.h"
#include "model/objects.h"
#include "model/settings.h"
#include "model/texcoords.h"
#include "model/upcalls.h"
#include "shell/common/status_bar.h"
#include "view3d/scene.h"
#include "view3d/view3d.h"
#include "view3d/view3d_internal.h"

namespace {

constexpr const char* kFirstFloor = "First Floor";

bool HasDesign() {
    return gCurrentDocument && gCurrentDocument->settings;
}

bool OnFirstFloor(const ObjectRecord* o) {
    return o->layer && LayerNameIs(o->layer, kFirstFloor);
}

// The kinds that become surfaces of their own.
bool IsSurfaceKind(int16_t kind) {
    return (kind >= 8 && kind <= 13) || kind == 15 || (kind >= 18 && kind <= 21) ||
           (kind >= 23 && kind <= 28) || (kind >= 32 && kind <= 36) || (kind >= 38 && kind <= 52);
}

void BuildParts(ObjectRecord* object) {
    for (ObjectRecord* part = GetFirstPart(object); part; part = part->next) {
        gBuildPart = part;
        BuildObjectFaces(part);
    }
}

void BuildWallGroup(ObjectRecord* wall) {
    if (wall->vertexCount > 2 && !(wall->wallFlags & WALL_NO_ROOM_FLOOR)) {
        const bool first = OnFirstFloor(wall);
        wall->caps = 1;
        wall->kind = first ? OBJ_GROUND_ROOM_FLOOR : OBJ_ROOM_FLOOR;
        const uint8_t closed = wall->closed;
        ObjectRecord* owner = wall->owner;
        wall->closed = 1;
        wall->owner = nullptr;
        ComputePlanarTextureCoords(wall);
        ComputeRowTextureU(wall);
        BuildObjectFaces(wall);
        if (wall->layer && !first) {
            wall->kind = OBJ_CEILING;
            BuildObjectFaces(wall);
        }
        wall->owner = owner;
        wall->closed = closed;
        wall->kind = OBJ_WALL;
        wall->caps = 0;
    }
    if (ObjectRecord* solid = GetFirstPart(wall)) {
        wall->changed = 1;
        BuildObjectFaces(solid);
    }
    for (ObjectRecord* child = wall->firstChild; child; child = child->next) {
        gBuildPart = child;
        OpeningInfo* info = GetOpeningInfo(child);
        if (!info) continue;
        for (ObjectRecord* part = info->firstPart; part; part = part->next) {
            part->changed = 1;
            BuildObjectFaces(part);
        }
    }
}

// A new face with the object's kind and colours.
FaceRecord* NewObjectFace(const ObjectRecord* object) {
    FaceRecord* face = NewFace();
    if (face) {
        face->objectKind = uint16_t(object->kind);
        face->sideColor = object->color1;
        face->capColor = object->color3;
    }
    return face;
}

// Appends the face being filled when it got polygons, else frees it.
void FinishFace(ObjectRecord* owner) {
    if (FaceRecord* face = gBuildFace) {
        if (face->polygons)
            AddFaceToScene(face, owner);
        else
            DisposeFace(face);
    }
    gBuildFace = nullptr;
}

void BuildOneRow(ObjectRecord* object, ObjectRecord* owner) {
    if (!object->firstVertex || !object->caps) return;
    gBuildFace = NewFace();
    BuildCapFace(object->firstVertex, object->vertexCount, true, object);
    if (FaceRecord* face = gBuildFace) {
        face->objectKind = uint16_t(object->kind);
        if (!face->polygons) {
            DisposeFace(face);
        } else {
            face->sideColor = object->color1;
            face->capColor = object->color3;
            if (object->kind == OBJ_PLANT) {
                face->faceKind = FACE_BILLBOARD;
                float width = 2.0f * face->billboardHalfWidth, height = face->billboardHeight;
                gModelUpcalls.ComputePlantSize(object, &width, &height, false);
                face->billboardHalfWidth = width / 2.0f;
                face->billboardHeight = height;
            }
            AddFaceToScene(face, owner);
        }
    }
    gBuildFace = nullptr;
}

void BuildRows(ObjectRecord* object, ObjectRecord* owner, uint32_t rows) {
    const uint32_t n = object->vertexCount / rows;
    ObjectRecord* material = object->owner ? object->owner : object;
    const bool wallSolid = object->owner && object->owner->kind == OBJ_WALL;
    VertexRecord* rowStart = object->firstVertex;
    VertexRecord* lastRowStart = rowStart;
    bool stopped = false;
    for (uint32_t k = 0; k + 1 < rows && rowStart && !stopped; ++k) {
        VertexRecord* nextRow = rowStart;
        for (uint32_t s = 0; nextRow && s < n; ++s) nextRow = nextRow->next;
        if (!nextRow) break;
        lastRowStart = nextRow;
        VertexRecord* a = rowStart;
        VertexRecord* b = nextRow;
        for (uint32_t i = 0; i + 1 < n; ++i) {
            VertexRecord* c = a->next;
            VertexRecord* d = b->next;
            if (!c || !d) {
                stopped = true;
                break;
            }
            gBuildFace = NewObjectFace(object);
            BuildSideFaces(a, b, c, d, material);
            if (wallSolid && gBuildFace)
                BuildWallFaces(object, object->owner, a, b, c, d, i, gBuildFace->polygons);
            FinishFace(owner);
            if (i == n - 2) {
                if (object->closed) {
                    gBuildFace = NewObjectFace(object);
                    BuildSideFaces(c, d, rowStart, nextRow, object);
                    FinishFace(owner);
                    if (owner->kind != OBJ_EDGING && object->caps) {
                        gBuildFace = NewObjectFace(object);
                        BuildCapFace(rowStart, n, true, object);
                        FinishFace(owner);
                    }
                }
            }
            a = c;
            b = d;
        }
        rowStart = nextRow;
    }
    if (object->closed && object->caps && lastRowStart) {
        gBuildFace = NewObjectFace(object);
        BuildCapFace(lastRowStart, n, false, object);
        FinishFace(owner);
    }
}

}  // namespace

bool SceneWindowReady() {
    if (!gOrbiskWindow) return false;
    if (!IsWindowVisible(gOrbiskWindow)) {
        gOrbiskDirty = 1;
        return false;
    }
    gOrbiskDirty = 0;
    return true;
}

void RebuildOrbisk() {
    if (!SceneWindowReady()) return;
    FreeSceneFaces();
    ResetStatusBar();
    gLastFaceOwner = nullptr;
    gLastFaceColor = RGB16_BLACK;
    if (HasDesign())
        for (LayerRecord* layer = FindLayerByName(kFirstFloor); layer; layer = layer->next)
            BuildFloor3D(layer);
    ResetStatusBar();
}

void BuildFloor3D(LayerRecord* layer) {
    if (!SceneWindowReady() || !layer || !layer->visible) return;
    for (ObjectRecord* o = layer->firstObject; o; o = o->next) {
        BuildObjectTree3D(o);
        AnimatePreparingOrbisk();
    }
}

void BuildObjectTree3D(ObjectRecord* object) {
    if (!object) return;
    BuildObject3D(object);
    for (ObjectRecord* child = object->firstChild; child; child = child->next)
        BuildObjectTree3D(child);
}

void BuildObject3D(ObjectRecord* object) {
    if (!SceneWindowReady()) return;
    if (!HasDesign() || !object || object->kind == OBJ_GROUP) return;
    gBuildObject = gBuildPart = object;
    switch (object->kind) {
        case OBJ_WALL: BuildWallGroup(object); break;
        case OBJ_FLOORING:
            if (OnFirstFloor(object)) {
                object->kind = OBJ_GROUND_COVER;  // for good
            } else if (object->layer) {
                object->kind = OBJ_FLOOR_UNDERSIDE;
                BuildObjectFaces(object);
                object->kind = OBJ_FLOORING;
            }
            BuildObjectFaces(object);
            break;
        case OBJ_ROOF:
        case OBJ_PATHWAY:
        case OBJ_EDGING:
        case OBJ_FENCE:
        case OBJ_STAIRS:
        case OBJ_RAILING: BuildParts(object); break;
        case OBJ_DECK:
            BuildParts(object);
            gBuildPart = object;
            BuildObjectFaces(object);
            break;
        default: BuildObjectFaces(object); break;
    }
    DeleteSceneList();
    gBuildObject = gBuildPart = nullptr;
}

void BuildObjectFaces(ObjectRecord* object) {
    if (!SceneWindowReady() || !HasDesign() || !object) return;
    gBuildFace = nullptr;
    ObjectRecord* owner = object->owner ? object->owner : object;
    object->changed = 0;
    const bool hiddenLeaf = object->kind == OBJ_DOOR_LEAF &&
                            GetSettingU32(gCurrentDocument->settings, DS_DOORS_HIDDEN) != 0;
    if (IsSurfaceKind(object->kind) && !hiddenLeaf) {
        const uint32_t rows = object->rowCount ? object->rowCount : 1;
        if (rows == 1)
            BuildOneRow(object, owner);
        else
            BuildRows(object, owner, rows);
    }
    for (ObjectRecord* child = object->firstChild; child; child = child->next)
        BuildObjectFaces(child);
}
