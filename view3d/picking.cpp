// Picking and applying: the surface under a point of the view is found with
// OpenGL's selection mode, and a dropped texture or colour is written into
// the design data the surface was built from, after which its object is
// rebuilt. A drop on the ground sets the ground's, on nothing the sky's.
#include <cstdlib>

#include "builders/builders.h"
#include "model/document.h"
#include "model/objects.h"
#include "model/program.h"
#include "model/settings.h"
#include "model/upcalls.h"
#include "view3d/view3d.h"
#include "view3d/view3d_internal.h"

namespace {

// Counted in GLuints, not in hits: it sizes the buffer, is passed to glSelectBuffer and bounds the
// walk in NearestName. A hit carrying one name takes four entries, so 2500 such hits fit.
constexpr GLsizei kSelectEntries = 10000;
constexpr RGB16 kWhite{65535, 65535, 65535};

enum class PickTarget { Nothing, Sky, Ground, Face };

// The face is set only together with PickTarget::Face. The default, Nothing, also covers a failed
// allocation, an overflowed selection buffer and a name with no face behind it, and Apply then
// changes nothing.
struct Pick {
    PickTarget target = PickTarget::Nothing;
    FaceRecord* face = nullptr;
};

// The nearest hit of the selection records; the earlier of equal depths.
GLuint NearestName(const GLuint* buffer, GLint hits) {
    // Depths come out below 1 after the division by 2^32 (a stored 0x80000000 gives 0.5), so 100
    // loses to the first named hit.
    double best = 100.0;
    GLuint name = 0;
    size_t at = 0;
    for (GLint h = 0; h < hits; ++h) {
        if (at + 3 > size_t(kSelectEntries)) break;
        const GLuint count = buffer[at];
        const double depth = double(buffer[at + 1]) / 4294967296.0;
        if (at + 3 + count > size_t(kSelectEntries)) break;
        // A record with no names can't identify a surface and is passed over, however near it is.
        if (count > 0 && depth < best) {
            best = depth;
            name = buffer[at + 3];
        }
        // A record is the name count, the least and greatest depth, then the names, so with one
        // name the walk moves on by four entries.
        at += 3 + count;
    }
    return name;
}

// Draws the scene once in selection mode, where OpenGL reports hits and leaves the picture alone,
// then turns the nearest name into a target.
Pick PickAtPoint(int x, int y) {
    Pick result;
    auto* buffer = static_cast<GLuint*>(std::calloc(kSelectEntries, sizeof(GLuint)));
    if (!buffer) return result;
    // The buffer has to be given to OpenGL before GL_SELECT is entered; the mode change is an
    // error without one.
    glSelectBuffer(kSelectEntries, buffer);
    glRenderMode(GL_SELECT);
    glInitNames();
    // Loading a name onto an empty name stack is an error, so a 0 is pushed first as the entry to
    // be replaced.
    glPushName(0);
    gPickX = float(x);
    gPickY = float(y);
    gPicking = 1;
    gQuietDraw = 1;
    SetupProjection();
    SetupSceneFrame();
    DrawSceneList(gSceneFaces);
    glFlush();
    gQuietDraw = 0;
    gPicking = 0;
    // Leaving selection mode returns the hit count, or a negative number when the records
    // overflowed the buffer; the target then stays Nothing. The buffer may be freed only after
    // this call.
    const GLint hits = glRenderMode(GL_RENDER);
    const GLuint name = hits > 0 ? NearestName(buffer, hits) : 0;
    std::free(buffer);
    if (hits == 0) {
        result.target = PickTarget::Sky;
    } else if (hits > 0 && name == 1) {
        result.target = PickTarget::Ground;
    } else if (hits > 0) {
        result.face = FaceOfPickName(name);
        if (result.face) result.target = PickTarget::Face;
    }
    return result;
}

// The factor 257 spreads a byte over the full 16-bit range: 128 becomes 32896 and 255 becomes
// exactly 65535.
RGB16 ToRGB16(COLORREF c) {
    return {uint16_t(GetRValue(c) * 257), uint16_t(GetGValue(c) * 257),
            uint16_t(GetBValue(c) * 257)};
}

// What a drop writes: a texture id, or a colour (texture cleared).
struct Drop {
    // Chooses which other field counts: texture is read only when this is false, value only when
    // it is true.
    bool colour;
    uint32_t texture;
    RGB16 value;
};

// A texture drop leaves the vertex colours as they were. Decks ask for the front side only;
// stairs, pathways, edging and fences take both.
void SetEveryVertex(ObjectRecord* o, const Drop& d, bool bothSides) {
    for (VertexRecord* v = o->firstVertex; v; v = v->next) {
        if (d.colour) {
            SetSlotTexture(&v->frontTextureId, 0);
            SetSlotColor(&v->frontColor, d.value);
            if (bothSides) {
                SetSlotTexture(&v->backTextureId, 0);
                SetSlotColor(&v->backColor, d.value);
            }
        } else {
            SetSlotTexture(&v->frontTextureId, d.texture);
            if (bothSides) SetSlotTexture(&v->backTextureId, d.texture);
        }
    }
}

// A texture slot with its colour: the texture id, or 0 and the colour.
void SetSlot(uint32_t* texture, RGB16* color, const Drop& d) {
    if (d.colour) {
        SetSlotTexture(texture, 0);
        SetSlotColor(color, d.value);
    } else {
        SetSlotTexture(texture, d.texture);
    }
}

// The first vertex holds the materials of the whole roof. Plane, triangle and trim share its front
// colour, so colouring one of them changes the colour stored for all three.
void ApplyToRoof(ObjectRecord* o, uint16_t part, const Drop& d) {
    VertexRecord* v = o->firstVertex;
    if (!v) return;
    switch (part) {
        case OBJ_ROOF_PLANE: SetSlot(&v->frontTextureId, &v->frontColor, d); break;
        case OBJ_ROOF_TRIANGLE:
            if (d.colour) {
                // The triangle keeps its texture in the back slot but its colour in the front one,
                // unlike the plane, which uses the front for both.
                SetSlotTexture(&v->backTextureId, 0);
                SetSlotColor(&v->frontColor, d.value);
            } else {
                SetSlotTexture(&v->backTextureId, d.texture);
            }
            break;
        case OBJ_ROOF_CEILING:
            if (d.colour) SetSlotColor(&v->backColor, d.value);
            break;
        case OBJ_ROOF_TRIM:
            if (d.colour) SetSlotColor(&v->frontColor, d.value);
            break;
        default: return;
    }
    RebuildRoof(o);
}

void ApplyToStair(ObjectRecord* o, const FaceRecord* face, uint16_t part, const Drop& d) {
    if (!face->builtPart || !o->firstVertex) return;
    if (part == OBJ_RAIL_POST || part == OBJ_HANDRAIL) {
        SetSlot(&o->texture2Id, &o->texture2Color, d);
    } else if (part == OBJ_STEP_FACE || part == OBJ_STEP_SIDE_PANEL) {
        if (!d.colour) {
            // These parts take no texture: the face stays white.
            uint32_t* source =
                face->faceKind == FACE_CAP ? face->capTextureSource : face->sideTextureSource;
            // ApplyToFace has already stored the dropped texture here and set the colour to white;
            // clearing the id again leaves just the white.
            SetSlotTexture(source, 0);
            return;
        }
        SetEveryVertex(o, d, true);
    } else if (part == OBJ_STEP_TREAD) {
        SetSlot(&o->texture3Id, &o->texture3Color, d);
    } else {
        return;
    }
    RebuildStair(o);
}

void ApplyToDeck(ObjectRecord* o, uint16_t part, const Drop& d) {
    if (part == OBJ_RAIL_POST) {
        SetSlot(&o->texture3Id, &o->texture3Color, d);
    } else if (part == OBJ_STEP_SIDE_PANEL || part == OBJ_DECK_EDGE_BOARD) {
        SetSlot(&o->textureId, &o->color1, d);
    } else if (part == OBJ_STEP_TREAD || part == OBJ_DECK) {
        // The deck's surface is kept in two places, the front of each vertex and the second
        // texture slot, and both have to agree before the rebuild.
        SetEveryVertex(o, d, false);
        SetSlot(&o->texture2Id, &o->texture2Color, d);
    } else {
        return;
    }
    RebuildDeck(o);
}

// Writes the drop to the face's own sources first, then to the slots of the object it was built
// from, and rebuilds that object where its kind needs it. Returns false when the face has no such
// object, although its sources have been written by then.
bool ApplyToFace(FaceRecord* face, const Drop& d) {
    const bool cap = face->faceKind == FACE_CAP;
    uint32_t* textureSource = cap ? face->capTextureSource : face->sideTextureSource;
    RGB16* colorSource = cap ? face->capColorSource : face->sideColorSource;
    const uint32_t oldTexture = textureSource ? *textureSource : 0;
    const RGB16 oldColor = colorSource ? *colorSource : kWhite;
    if (d.colour) {
        SetSlotTexture(textureSource, 0);
        SetSlotColor(colorSource, d.value);
    } else {
        // An id outside 1 to 1999 leaves the source's texture alone, yet the colour still turns
        // white: 1999 is stored, 2000 is not.
        if (d.texture >= 1 && d.texture < 2000) SetSlotTexture(textureSource, d.texture);
        SetSlotColor(colorSource, kWhite);
    }
    ObjectRecord* o = face->builtObject;
    if (!o) return false;
    o->changed = 1;
    ObjectRecord* part = face->builtPart;
    const uint16_t partKind = part ? uint16_t(part->kind) : 0;
    switch (o->kind) {
        case OBJ_WALL:
            // A door or window is an object of its own with its own slots, but the openings are
            // checked on the wall that contains it.
            if (part && (partKind == OBJ_DOOR || partKind == OBJ_WINDOW)) {
                if (d.colour) {
                    SetSlotTexture(&part->textureId, 0);
                    SetSlotColor(&part->color3, d.value);
                } else {
                    SetSlotTexture(&part->textureId, d.texture);
                }
                gModelUpcalls.CheckWallOpenings(o);
            }
            break;
        case OBJ_ROOF:
            if (part) ApplyToRoof(o, partKind, d);
            break;
        case OBJ_PATHWAY:
            SetEveryVertex(o, d, true);
            RebuildPathway(o);
            break;
        case OBJ_EDGING:
            SetEveryVertex(o, d, true);
            RebuildEdging(o);
            break;
        case OBJ_FENCE:
            SetEveryVertex(o, d, true);
            RebuildFence(o);
            break;
        case OBJ_STAIRS: ApplyToStair(o, face, partKind, d); break;
        case OBJ_RAILING:
            if (part && o->firstVertex && (partKind == OBJ_RAIL_POST || partKind == OBJ_HANDRAIL))
                SetSlot(&o->texture2Id, &o->texture2Color, d);
            // A colour rebuilds the railing whatever part was hit; a texture does so only on a
            // post or handrail.
            if (d.colour || partKind == OBJ_RAIL_POST || partKind == OBJ_HANDRAIL)
                RebuildRailing(o);
            break;
        case OBJ_DECK:
            // The face's own source keeps its value; the deck's slots take the drop.
            SetSlotTexture(textureSource, oldTexture);
            SetSlotColor(colorSource, oldColor);
            ApplyToDeck(o, partKind, d);
            break;
        default: break;
    }
    UpdateObject3D(o);
    return true;
}

// True means that a face with an object behind it took the drop. Sky and ground drops return false
// even when they changed the settings, after redrawing the view here.
bool Apply(int x, int y, const Drop& d) {
    DesignSettings* s = CurrentSettings();
    if (!s || !gGLContext || !gRenderWindow) return false;
    const Pick pick = PickAtPoint(x, y);
    // The sky and the ground are the design's settings: a drop that changed
    // them marks the design modified.
    const SettingsWatch watch;
    switch (pick.target) {
        case PickTarget::Sky:
            // A colour drop stores texture 0 along with the colour, while a texture drop leaves
            // the stored colour untouched. The ground follows the same rule.
            Set(s, DS_SKY_TEXTURE, d.colour ? 0 : d.texture);
            if (d.colour) Set(s, DS_SKY_COLOR, d.value);
            watch.MarkIfChanged();
            Redraw3DView();
            return false;
        case PickTarget::Ground:
            Set(s, DS_GROUND_TEXTURE, d.colour ? 0 : uint16_t(d.texture));
            if (d.colour) Set(s, DS_GROUND_COLOR, d.value);
            watch.MarkIfChanged();
            Redraw3DView();
            return false;
        case PickTarget::Face: return ApplyToFace(pick.face, d);
        default: return false;
    }
}

}  // namespace

bool ApplyTextureAtPoint(int x, int y, int32_t texture) {
    // Refused before the cast to unsigned, which would turn -1 into 4294967295. Zero is let
    // through.
    if (texture < 0) return false;
    return Apply(x, y, {false, uint32_t(texture), kWhite});
}

bool ApplyColorAtPoint(int x, int y, COLORREF color) {
    return Apply(x, y, {true, 0, ToRGB16(color)});
}
