// The scene of the 3D view: one list of faces, each split into polygons that
// OpenGL fills, in model coordinates (x, vertical growing downward, depth).
// The scene builder fills it from the design; the renderer, the display lists
// and picking walk it in list order.
#pragma once

#include <cstdint>

#include "model/records.h"

// Face kinds (FaceRecord::faceKind).
enum : uint16_t {
    FACE_SIDE = 0,         // flat side quad between two vertex rows
    FACE_WALL = 3,         // wall face, plain or cut around doors and windows
    FACE_CAP = 6,          // polygon of one vertex row
    FACE_CURVED_SIDE = 7,  // one piece of a curved side
    FACE_BILLBOARD = 8,    // plant billboard
};

// One polygon of a face.
struct FacePolygon {
    FacePolygon* previous;
    FlatPoint* points;  // owned by the polygon
    int32_t pointCount;
    float normalX;  // plane normal, not of unit length (see NewFacePolygon)
    float normalY;
    float normalZ;
    FacePolygon* next;
};

// One face of the scene. The cap slot serves caps and billboards, the side
// slot every other face; the source pointers name the design fields that a
// slot was copied from, which picking writes through.
struct FaceRecord {
    FaceRecord* previous;
    uint16_t sides;  // 1 or 2, from the owner's kind
    uint16_t faceKind;
    uint16_t objectKind;  // kind of the object the face was generated from
    FacePolygon* polygons;
    RGB16 sideColor;
    RGB16 capColor;
    uint32_t capTexture;
    float capRepeatU;
    float capRepeatV;
    uint32_t* capTextureSource;
    RGB16* capColorSource;
    uint32_t sideTexture;
    float sideRepeatU;
    float sideRepeatV;
    uint32_t* sideTextureSource;
    RGB16* sideColorSource;
    ObjectRecord* faceOwner;    // the object the face is drawn for
    ObjectRecord* builtObject;  // the object whose build made the face
    ObjectRecord* builtPart;    // the part, door or window being built
    uint16_t builtPartKind;     // kind of builtPart, 0 for none
    float billboardHalfWidth;
    float billboardHeight;
    FaceRecord* next;
};

extern FaceRecord* gSceneFaces;
extern uint8_t gSceneChanged;       // set by every append; a held button stops no draw then
extern ObjectRecord* gBuildObject;  // set by BuildObject3D while it runs
extern ObjectRecord* gBuildPart;
extern FaceRecord* gBuildFace;  // the face the generators fill

// ---- Faces and polygons ---------------------------------------------------------
// A zeroed face, its repeats and billboard sizes 1.0; none when memory runs out.
FaceRecord* NewFace();
// Frees the face with its polygons; the face must be in no list.
void DisposeFace(FaceRecord* face);
// A polygon taking the point array; the normal is scaled so that its largest
// component is at most 0.99. None for a null array or when memory runs out
// (the array is then the caller's).
FacePolygon* NewFacePolygon(FlatPoint* points, int32_t pointCount, float normalX, float normalY,
                            float normalZ);
// Appends a polygon at the end of the face's chain; the array is freed when
// none can be appended.
void AddFacePolygon(FlatPoint* points, int32_t pointCount, float normalX, float normalY,
                    float normalZ, FaceRecord* face);
void DisposeFacePolygon(FacePolygon* polygon);
void DisposeFacePolygons(FacePolygon* first);

// ---- The scene list ---------------------------------------------------------------
// Completes the face (owner, build context, sides, pieces) and appends it; a
// face that cannot enter the scene is freed.
void AddFaceToScene(FaceRecord* face, ObjectRecord* owner);
void FreeSceneFaces();
// Removes and frees the faces whose builtObject is the object.
void FreeObjectFaces(ObjectRecord* object);
// Removes and frees every face built from, for or by the record (its
// builtObject, builtPart or faceOwner): a record being disposed of leaves no
// face pointing into it.
void FreeFacesOfRecord(ObjectRecord* record);
// Removes and frees every face that names a record of the pool in any of
// those roles, and forgets the held builds of its records: a design going
// whole with its pool leaves no face pointing into it.
void FreeFacesOfPool(const RecordPool* pool);
// The number of faces of the scene.
uint32_t CountSceneFaces();

// ---- Polygon decomposition --------------------------------------------------------
// Replaces the face's polygons by drawable pieces (triangles of the polygons
// of five or more points).
void DecomposeFace(FaceRecord* face);
// Appends the pieces of one polygon to the list; returns the list.
FacePolygon* DecomposePolygon(FacePolygon* polygon, FacePolygon* list);
// The tests of the ear clipping, on the first two coordinates of projected
// points (three floats each).
struct ProjectedPoint {
    float x;
    float y;
    float unused;
};
bool IsEar(const ProjectedPoint triangle[3], const ProjectedPoint* points, int32_t count);
int IsPointInPolygon(const ProjectedPoint& point, const ProjectedPoint* points, int32_t count);
bool DoesEdgeCrossDiagonal(const ProjectedPoint& edgeStart, const ProjectedPoint& edgeEnd,
                           const ProjectedPoint triangle[3]);
// {lowest y, lowest x, highest y, highest x} of p q, widened by 0.5 along an
// axis on which they are equal.
void GetPaddedBounds(const ProjectedPoint& p, const ProjectedPoint& q, float box[4]);

// ---- Scene builder --------------------------------------------------------------------
void BuildFloor3D(LayerRecord* layer);
void BuildObjectTree3D(ObjectRecord* object);
void BuildObjectFaces(ObjectRecord* object);

// ---- Surface generators -----------------------------------------------------------------
void BuildCapFace(VertexRecord* first, uint32_t count, bool reversed, ObjectRecord* object);
void BuildSideFaces(VertexRecord* a, VertexRecord* b, VertexRecord* c, VertexRecord* d,
                    ObjectRecord* material);
void AddQuadPolygon(const float p1[3], const float p2[3], const float p3[3], const float p4[3],
                    float lengthA, float lengthB, ObjectRecord* material, float uA0, float uB0,
                    float uA1, float uB1);
void BuildWallFaces(ObjectRecord* solid, ObjectRecord* wall, VertexRecord* a, VertexRecord* b,
                    VertexRecord* c, VertexRecord* d, uint32_t index, FacePolygon* polygon);

// What a wall face cut around its openings works with.
struct WallFaceCut {
    const FacePolygon* polygon;  // the face polygon, for its normal
    float current[3];            // the current point C at the base
    float currentU;
    float direction[2];  // unit direction of the face's base in plan (x, depth)
    float length;        // L
    float start[3];      // p3, the start of the face at the base
    bool backFace;
    float correction;  // delta
    float height;      // H
};
// The pieces for one opening appended to the list; the list is returned.
FacePolygon* CutDoorHole(FacePolygon* pieces, WallFaceCut* cut, const OpeningInfo* opening);
FacePolygon* CutWindowHole(FacePolygon* pieces, WallFaceCut* cut, const OpeningInfo* opening);
