// The paint render's entry for one of the scene's faces (face_batches.h):
// what it keeps of the face between pictures.
#pragma once

#include <GL/gl.h>

#include <cstdint>

#include "model/records.h"
#include "view3d/scene.h"

// The part of the view a face can touch: the pixels (columns x0 to x1 and
// rows y0 to y1 from the bottom, inclusive) whose centres its polygons may
// cover; empty when x1 < x0 or y1 < y0.
struct PixelBox {
    int16_t x0, y0, x1, y1;
};

struct FaceEntry {
    FaceRecord* face;  // null: the face has left the scene
    ObjectRecord* owner;
    const RGB16* colorSource;  // the colour the face shows, or null: its own
    uint8_t* colors;           // three bytes a point, as last shaded; null: never
    uint32_t lookSerial;       // the look the colours were made under
    uint32_t viewSerial;       // the view `box` is for
    uint32_t shadowViewSerial;
    uint32_t born;       // the pictures begun before it came (it is in every later one)
    uint32_t watchSlot;  // where its colour source is watched for changes, or none
    PixelBox box;
    PixelBox shadowBox;
    float nearDepth;    // the window depth of its face's nearest point under `box`'s view, or -1
    float floorHeight;  // step side panels: the floor height shaded with
    float cardWidth;    // billboards: the half width and height their boxes are for
    float cardHeight;
    GLuint texture;
    RGB16 own;        // the face's own colour, shown without a source
    RGB16 base;       // the colour last shaded
    RGB16 lastColor;  // curved pieces going on: the colour they went on from
    RGB16 faceColor;  // the shaded colour, which the next curved piece takes
    uint8_t flags;
};

enum : uint8_t {
    FACE_ENTRY_BILLBOARD = 1,
    FACE_ENTRY_CUTOUT = 2,
    FACE_ENTRY_FLOOR = 4,     // flooring, room floors, ceilings, undersides
    FACE_ENTRY_SHADOW = 8,    // casts a shadow
    FACE_ENTRY_CURVED = 16,   // a piece of a curved side
    FACE_ENTRY_GOES_ON = 32,  // its colours went on from the piece before
    FACE_ENTRY_STEP = 64,     // shaded by its floor's height
};
