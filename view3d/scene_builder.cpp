// The scene builder: turns the design into the faces of the scene, kind by
// kind: the generated parts of composite objects, the room floors and
// ceilings that a wall group implies, the underside of an upper floor
// covering, and every plain surface object. Nothing is built while the
// Orbisk window is hidden: the scene is only marked stale then.
#include <memory_resource>
#include <unordered_map>
#include <vector>

#include "frame_shared/status_bar.h"
#include "model/document.h"
#include "model/objects.h"
#include "model/record_pool.h"
#include "model/settings.h"
#include "model/texture_coords.h"
#include "model/upcalls.h"
#include "view3d/face_batches.h"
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

// ---- Held builds --------------------------------------------------------------------
// While a hold is in place, BuildObject3D only notes the object in the order
// asked; when the last hold ends the objects noted are built in that order.
// What would have freed the faces of a noted object forgets the note instead,
// so the scene ends as the builds one by one would have left it.

struct HeldBuild {
    ObjectRecord* object;  // null once forgotten
    int32_t earlier;       // the slot of the same object noted before, -1 for none
};
std::vector<HeldBuild> sHeld;
// The maps' entries come from pools of their own, not from among the records
// that the read allocates.
std::pmr::unsynchronized_pool_resource sHeldPool;
// The last slot of each object noted.
std::pmr::unordered_map<const ObjectRecord*, int32_t> sHeldAt(&sHeldPool);
// The records other than itself that a noted object's build names in its
// faces (its parts, the children it visits, their parts and owners), each
// with the object.
std::pmr::unordered_multimap<const ObjectRecord*, const ObjectRecord*> sHeldRecords(&sHeldPool);
int sHoldDepth = 0;

void BuildNow(ObjectRecord* object);

void NoteBuildRecords(const ObjectRecord* record, const ObjectRecord* held, int depth) {
    if (!record || depth > 16) return;
    if (record != held) sHeldRecords.emplace(record, held);
    if (record->owner && record->owner != held) sHeldRecords.emplace(record->owner, held);
    for (const ObjectRecord* part = GetFirstPart(record); part; part = part->next)
        NoteBuildRecords(part, held, depth + 1);
    if (const OpeningInfo* info = GetOpeningInfo(record)) {
        for (const ObjectRecord* part = info->firstPart; part; part = part->next)
            NoteBuildRecords(part, held, depth + 1);
    }
    for (const ObjectRecord* child = record->firstChild; child; child = child->next)
        NoteBuildRecords(child, held, depth + 1);
}

void HoldBuild(ObjectRecord* object) {
    auto [at, fresh] = sHeldAt.try_emplace(object, -1);
    sHeld.push_back({object, at->second});
    at->second = int32_t(sHeld.size() - 1);
    NoteBuildRecords(object, object, 0);
}

// Builds the objects noted, in their order, and forgets them.
void BuildHeldObjects() {
    std::vector<HeldBuild> held;
    held.swap(sHeld);
    ForgetHeldBuilds();
    // What the paint keeps of faces freed while the builds were held (a
    // design replaced by the one read) goes first, so that the new faces
    // take its room instead of the paint's entries growing past it.
    SceneFaceEntries();
    for (const HeldBuild& h : held) {
        if (!h.object || !SceneWindowReady() || !HasDesign()) continue;
        BuildNow(h.object);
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
    if (sHoldDepth > 0) {
        HoldBuild(object);
        return;
    }
    BuildNow(object);
}

void HoldSceneBuild() {
    ++sHoldDepth;
}

void ReleaseSceneBuild() {
    if (sHoldDepth == 0 || --sHoldDepth > 0) return;
    BuildHeldObjects();
}

void ForgetHeldBuild(const ObjectRecord* object) {
    auto found = sHeldAt.find(object);
    if (found == sHeldAt.end()) return;
    for (int32_t slot = found->second; slot >= 0; slot = sHeld[size_t(slot)].earlier)
        sHeld[size_t(slot)].object = nullptr;
    sHeldAt.erase(found);
}

void ForgetHeldBuildsOfRecord(const ObjectRecord* record) {
    if (sHeldAt.empty()) return;
    ForgetHeldBuild(record);
    // A record that a held object's build names goes while the object stays:
    // the faces are built now, so that the record's going finds them.
    auto [named, end] = sHeldRecords.equal_range(record);
    for (; named != end; ++named) {
        if (sHeldAt.count(named->second)) {
            BuildHeldObjects();
            return;
        }
    }
}

void ForgetHeldBuildsOfPool(const RecordPool* pool) {
    if (sHeldAt.empty()) return;
    for (auto at = sHeldAt.begin(); at != sHeldAt.end();) {
        if (RecordPoolOf(at->first) != pool) {
            ++at;
            continue;
        }
        for (int32_t slot = at->second; slot >= 0; slot = sHeld[size_t(slot)].earlier)
            sHeld[size_t(slot)].object = nullptr;
        at = sHeldAt.erase(at);
    }
    // A held object of another pool whose build names a record of this one:
    // every held build is made now, as for one such record.
    for (const auto& [record, held] : sHeldRecords) {
        if (RecordPoolOf(record) == pool && sHeldAt.count(held)) {
            BuildHeldObjects();
            return;
        }
    }
}

void ForgetHeldBuilds() {
    sHeld.clear();
    sHeldAt.clear();
    sHeldRecords.clear();
}

namespace {

void BuildNow(ObjectRecord* object) {
    const uint32_t serial = SceneSerial();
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
    // The display list of the faces is made again once they changed.
    if (SceneSerial() != serial) DeleteSceneList();
    gBuildObject = gBuildPart = nullptr;
}

}  // namespace

void BuildObjectFaces(ObjectRecord* object) {
    if (!SceneWindowReady() || !HasDesign() || !object) return;
    gBuildFace = nullptr;
    ObjectRecord* owner = object->owner ? object->owner : object;
    object->changed = 0;
    const bool hiddenLeaf =
        object->kind == OBJ_DOOR_LEAF && Get(gCurrentDocument->settings, DS_DOORS_HIDDEN) != 0;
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
