// The face records of the scene, the scene list with its append, the freeing
// of the whole scene or of one object's faces, and the per-object refresh.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <memory_resource>
#include <unordered_map>

#include "model/document.h"
#include "model/flatten.h"
#include "model/record_pool.h"
#include "shared/poison.h"
#include "view3d/face_batches.h"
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
uint32_t gSceneTotal = 0;          // the faces of the list
uint32_t gSceneSerial = 0;         // changes with every face appended or taken out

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

// Besides the scene list, a face of the scene is on one chain for each record
// it names: the object whose build made it, the part being built and its
// owner. A record's chains hold exactly the faces that name it, so freeing
// them costs what those faces cost, whatever the size of the scene. The
// chains are unordered; the scene list alone keeps the drawing order.
enum Role { kBuilt, kPart, kOwner, kRoles };

struct FaceNode;

struct Chains {
    FaceNode* first[kRoles] = {};
    bool Empty() const { return !first[kBuilt] && !first[kPart] && !first[kOwner]; }
};

// A face and its links, made together: the face comes first, so that a
// face's address is its node's.
struct FaceNode {
    FaceRecord face;
    FaceNode* previous[kRoles];
    FaceNode* next[kRoles];
    Chains* chains[kRoles];  // the chains it is on, null for a role it has no record for
    uint32_t entry;          // its entry of the paint render (face_batches.h), or none
};
static_assert(offsetof(FaceNode, face) == 0);

FaceNode* NodeOf(FaceRecord* face) {
    return reinterpret_cast<FaceNode*>(face);
}

const ObjectRecord* RecordOf(const FaceRecord* face, int role) {
    switch (role) {
        case kBuilt: return face->builtObject;
        case kPart: return face->builtPart;
        default: return face->faceOwner;
    }
}

// Every record named by a face of the scene, with its chains. Elements keep
// their addresses while others come and go. Its entries come from pools of
// their own: mixed among the faces and their polygons in the general heap,
// they would leave it in pieces that every later build pays for.
std::pmr::unsynchronized_pool_resource gChainsPool;
std::pmr::unordered_map<const ObjectRecord*, Chains> gChains(&gChainsPool);

// The chains of the last record each role was filed under: the faces of one
// build name the same few records one after another.
struct LastChains {
    const ObjectRecord* record = nullptr;
    Chains* chains = nullptr;
};
LastChains gLast[kRoles];

Chains* ChainsFor(const ObjectRecord* record, int role) {
    LastChains& last = gLast[role];
    if (last.chains && last.record == record) return last.chains;
    Chains* chains = &gChains[record];
    last = {record, chains};
    return chains;
}

void ForgetChains(const ObjectRecord* record) {
    for (LastChains& last : gLast) {
        if (last.record == record) last = {};
    }
    gChains.erase(record);
}

void FileFace(FaceRecord* face) {
    FaceNode* node = NodeOf(face);
    for (int role = 0; role < kRoles; ++role) {
        node->previous[role] = node->next[role] = nullptr;
        node->chains[role] = nullptr;
        const ObjectRecord* record = RecordOf(face, role);
        if (!record) continue;
        Chains* chains = ChainsFor(record, role);
        node->chains[role] = chains;
        node->next[role] = chains->first[role];
        if (chains->first[role]) chains->first[role]->previous[role] = node;
        chains->first[role] = node;
    }
}

// Takes the face off its chains; the chains of a record that no face names
// any more go, except those of `kept`, which the caller is emptying.
void UnfileFace(FaceRecord* face, const ObjectRecord* kept) {
    FaceNode* node = NodeOf(face);
    for (int role = 0; role < kRoles; ++role) {
        Chains* chains = node->chains[role];
        if (!chains) continue;
        if (node->previous[role])
            node->previous[role]->next[role] = node->next[role];
        else
            chains->first[role] = node->next[role];
        if (node->next[role]) node->next[role]->previous[role] = node->previous[role];
        node->previous[role] = node->next[role] = nullptr;
        node->chains[role] = nullptr;
        const ObjectRecord* record = RecordOf(face, role);
        if (record != kept && chains->Empty()) ForgetChains(record);
    }
}

void Unlink(FaceRecord* face) {
    --gSceneTotal;
    ++gSceneSerial;
    FaceEntryRemoved(face);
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

// Removes and frees the faces that name the record in the given roles.
void FreeFacesNaming(const ObjectRecord* record, std::initializer_list<int> roles) {
    if (!record || !gSceneFaces) return;
    auto found = gChains.find(record);
    if (found == gChains.end()) return;
    Chains& chains = found->second;
    for (int role : roles) {
        while (FaceNode* node = chains.first[role]) {
            // The display list of the faces names them: it goes first.
            DeleteSceneList();
            UnfileFace(&node->face, record);
            Unlink(&node->face);
            DisposeFace(&node->face);
        }
    }
    if (chains.Empty()) ForgetChains(record);
}

// Faces and their polygons come from blocks that the scene keeps: a design's
// faces are made and freed by the hundred thousand whenever it is opened or
// built again, and the general heap would search and merge its free lists
// for each, and give pages back only to fault them in again for the next
// scene. A freed slot is handed out again before a fresh one; the blocks
// stay while the program runs, the room of the largest scene shown.
template <size_t kSize>
class SlotPool {
public:
    void* Take() {
        void* slot = freed_;
        if (slot) {
            Unpoison(slot);
            freed_ = *static_cast<void**>(slot);
        } else {
            if (fresh_ == end_ && !Grow()) return nullptr;
            slot = fresh_;
            fresh_ += kSlot;
            Unpoison(slot);
        }
        std::memset(slot, 0, kSize);
        return slot;
    }

    void Give(void* slot) {
        *static_cast<void**>(slot) = freed_;
        freed_ = slot;
        Poison(slot);
    }

private:
    static constexpr size_t kSlot =
        (kSize + alignof(std::max_align_t) - 1) & ~(alignof(std::max_align_t) - 1);
    static constexpr size_t kBlock = 256 * 1024;
    static_assert(kSlot <= kBlock);

    bool Grow() {
        auto* block = static_cast<uint8_t*>(std::malloc(kBlock));
        if (!block) return false;
        fresh_ = block;
        end_ = block + kBlock / kSlot * kSlot;
        Poison(block, size_t(end_ - block));
        return true;
    }

    // A freed slot is poisoned, all but its link, so that a face or polygon
    // used after it was freed is reported.
    static void Poison(void* slot, size_t n = kSize) {
        PoisonMemory(static_cast<uint8_t*>(slot) + sizeof(void*), n - sizeof(void*));
    }
    static void Unpoison(void* slot) { UnpoisonMemory(slot, kSize); }

    void* freed_ = nullptr;
    uint8_t* fresh_ = nullptr;
    uint8_t* end_ = nullptr;
};

SlotPool<sizeof(FaceNode)> gNodePool;
SlotPool<sizeof(FacePolygon)> gPolygonPool;

}  // namespace

FaceRecord* NewFace() {
    auto* node = static_cast<FaceNode*>(gNodePool.Take());
    if (!node) return nullptr;
    node->entry = UINT32_MAX;
    FaceRecord* face = &node->face;
    face->capRepeatU = face->capRepeatV = 1.0f;
    face->sideRepeatU = face->sideRepeatV = 1.0f;
    face->billboardHalfWidth = face->billboardHeight = 1.0f;
    return face;
}

void DisposeFacePolygon(FacePolygon* polygon) {
    if (!polygon) return;
    FreeFlatPoints(polygon->points);
    gPolygonPool.Give(polygon);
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
    FaceEntryRemoved(face);
    DisposeFacePolygons(face->polygons);
    gNodePool.Give(NodeOf(face));
}

FacePolygon* NewFacePolygon(FlatPoint* points, int32_t pointCount, float normalX, float normalY,
                            float normalZ) {
    if (!points) return nullptr;
    auto* polygon = static_cast<FacePolygon*>(gPolygonPool.Take());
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
        face->sides = RoofCathedral(owner) != 0 ? 2 : 1;
    else
        face->sides = IsTwoSidedKind(owner->kind) ? 2 : 1;
    if (face->faceKind != FACE_BILLBOARD && owner->kind != OBJ_ROOF) DecomposeFace(face);
    face->next = nullptr;
    FileFace(face);
    if (!gSceneFaces) gSceneTail = nullptr;
    face->previous = gSceneTail;
    if (gSceneTail)
        gSceneTail->next = face;
    else
        gSceneFaces = face;
    gSceneTail = face;
    ++gSceneTotal;
    ++gSceneSerial;
    FaceEntryAppended(face);
    gSceneChanged = 1;
}

void FreeSceneFaces() {
    ForgetHeldBuilds();
    if (!gSceneFaces) return;
    DeleteSceneList();
    ++gSceneSerial;
    FaceEntriesCleared();
    for (FaceRecord* f = gSceneFaces; f;) {
        FaceRecord* next = f->next;
        DisposeFace(f);
        f = next;
    }
    gSceneFaces = nullptr;
    gSceneTail = nullptr;
    gSceneTotal = 0;
    gChains.clear();
    for (LastChains& last : gLast) last = {};
}

void FreeFacesOfPool(const RecordPool* pool) {
    if (!pool) return;
    ForgetHeldBuildsOfPool(pool);
    if (!gSceneFaces) return;
    DeleteSceneList();
    for (FaceRecord* f = gSceneFaces; f;) {
        FaceRecord* next = f->next;
        bool names = false;
        for (int role = 0; role < kRoles && !names; ++role) {
            const ObjectRecord* record = RecordOf(f, role);
            names = record && RecordPoolOf(record) == pool;
        }
        if (names) {
            UnfileFace(f, nullptr);
            Unlink(f);
            DisposeFace(f);
        }
        f = next;
    }
}

void FreeObjectFaces(ObjectRecord* object) {
    if (!object) return;
    ForgetHeldBuild(object);
    FreeFacesNaming(object, {kBuilt});
}

void FreeFacesOfRecord(ObjectRecord* record) {
    if (!record) return;
    ForgetHeldBuildsOfRecord(record);
    FreeFacesNaming(record, {kBuilt, kPart, kOwner});
}

uint32_t* FaceEntrySlot(FaceRecord* face) {
    return &NodeOf(face)->entry;
}

uint32_t SceneFaceTotal() {
    return gSceneTotal;
}

uint32_t SceneSerial() {
    return gSceneSerial;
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
