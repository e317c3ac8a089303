// The stair, railing and deck tools: straight stairs, both railings and
// decks take their path from the point input; each fills the new object's
// fields from the design's defaults and asks its builder for the parts.
#include "builders/builders.h"
#include "model/document.h"
#include "model/objects.h"
#include "model/settings.h"
#include "model/texture_coords.h"
#include "model/units.h"
#include "tools/point_tools.h"
#include "tools/tools.h"
#include "tools/tools_internal.h"
#include "view3d/view3d.h"

namespace {

inline constexpr uint32_t STAIR_RAIL_TEXTURE = 1506;  // handrails of stairs and railings
inline constexpr uint32_t DECK_TEXTURE = 1301;
inline constexpr uint32_t DECK_BOARD_TEXTURE = 1525;
inline constexpr uint32_t DECK_TRIM_TEXTURE = 1510;

// Reduces a setting byte to exactly 0 or 1, so a stored 5 also reads as 1. Stairs and railings
// keep the result in their fields; FinishDeck only uses it to choose mask bits.
uint32_t Flag(size_t offset) {
    return GetSettingU8(CurrentSettings(), offset) != 0 ? 1u : 0u;
}

// Walks the vertex list and gives both faces the same texture, dropping the colours they had. The
// object must not be null, since the list head is read at once; an object without vertices passes
// through unchanged.
void DressVertices(ObjectRecord* object, uint32_t texture) {
    for (VertexRecord* v = object->firstVertex; v; v = v->next) {
        v->frontTextureId = texture;
        v->backTextureId = texture;
        v->frontColor = RGB16_UNSET;
        v->backColor = RGB16_UNSET;
    }
}

// The colours and textures stairs and railings share: no colours of their
// own, the handrail texture, no third texture.
void DressRailObject(ObjectRecord* object, int16_t kind, uint32_t style) {
    object->kind = kind;
    object->style = style;
    object->color1 = RGB16_UNSET;
    object->color3 = RGB16_UNSET;
    object->texture2Id = STAIR_RAIL_TEXTURE;
    object->texture2Color = RGB16_UNSET;
    object->texture3Id = 0;
    object->texture3Color = RGB16_UNSET;
    // Vertices get texture 0 on both faces here, whereas FinishDeck passes its board texture to
    // the same helper.
    DressVertices(object, 0);
}

}  // namespace

// Overwrites the stair's measurements and handrail flags with the current design's defaults, but
// builds nothing. A caller that wants the parts to match must rebuild afterwards, as FinishStair
// does.
void SetStairFields(ObjectRecord* object, bool curved) {
    if (!object) return;
    const DesignSettings* s = CurrentSettings();
    DressRailObject(object, OBJ_STAIRS, curved ? STAIR_CURVED : STAIR_STRAIGHT);
    StairWidth(object) = GetSettingF32(s, DS_STAIR_WIDTH);
    StairRiserHeight(object) = GetSettingF32(s, DS_STAIR_RISER);
    StairTreadWidth(object) = GetSettingF32(s, DS_STAIR_TREAD);
    StairHandrailHeight(object) = GetSettingF32(s, DS_STAIR_HANDRAIL_HEIGHT);
    StairHandrailLeft(object) = Flag(DS_STAIR_HANDRAIL_LEFT);
    StairHandrailRight(object) = Flag(DS_STAIR_HANDRAIL_RIGHT);
}

// The order matters: RebuildStair is handed nothing but the object, so the fields must be filled
// first, and the object is completed only once its parts have been rebuilt.
void FinishStair(ObjectRecord* object, bool curved) {
    if (!object) return;
    SetStairFields(object, curved);
    RebuildStair(object);
    CompleteCreatedObject(object);
}

// Serves both railing tools; the curved flag changes only the style, and every measurement comes
// from the same settings. The fields are filled before the rebuild, as for stairs.
void FinishRailing(ObjectRecord* object, bool curved) {
    if (!object) return;
    const DesignSettings* s = CurrentSettings();
    DressRailObject(object, OBJ_RAILING, curved ? RAILING_CURVED : RAILING_STRAIGHT);
    RailingHeight(object) = GetSettingF32(s, DS_RAILING_HEIGHT);
    RailingBalusterSpacing(object) = GetSettingF32(s, DS_RAILING_BALUSTER_SPACING);
    RailingPosts(object) = Flag(DS_RAILING_POSTS);
    RailingOption(object) = Flag(DS_RAILING_OPTION);
    RebuildRailing(object);
    CompleteCreatedObject(object);
}

// Sets its textures itself instead of going through DressRailObject, because a deck has a main and
// a third texture as well and takes no style.
void FinishDeck(ObjectRecord* object) {
    if (!object) return;
    const DesignSettings* s = CurrentSettings();
    object->kind = OBJ_DECK;
    object->color1 = RGB16_UNSET;
    object->color3 = RGB16_UNSET;
    object->textureId = DECK_TEXTURE;
    object->texture2Id = DECK_BOARD_TEXTURE;
    object->texture2Color = RGB16_UNSET;
    object->texture3Id = DECK_TRIM_TEXTURE;
    object->texture3Color = RGB16_UNSET;
    const float elevation = GetSettingF32(s, DS_DECK_ELEVATION);
    DeckElevation(object) = elevation;
    DeckBalusterSpacing(object) = GetSettingF32(s, DS_DECK_BALUSTER_SPACING);
    // Both options go into one mask that every side of the outline receives. With the handrail on
    // and the skirt trim off, the mask is SIDE_HANDRAIL alone.
    const uint32_t sides = (Flag(DS_DECK_HANDRAIL) ? SIDE_HANDRAIL : 0u) |
                           (Flag(DS_DECK_SKIRT_TRIM) ? SIDE_SKIRT_TRIM : 0u);
    const float railHeight = GetSettingF32(s, DS_DECK_HANDRAIL_HEIGHT);
    // The object keeps the elevation as the setting gives it, while the vertices need it converted
    // and negated: an elevation that converts to 36 points puts them at -36.
    const float top = -UnitsToPoints(elevation, s, 0);  // the elevation axis points down
    DressVertices(object, DECK_BOARD_TEXTURE);
    // Flattens the outline: each vertex takes the same height, whatever height the point input
    // gave it, and keeps its other two coordinates.
    for (VertexRecord* v = object->firstVertex; v; v = v->next) {
        v->position[1] = top;
        v->sideFlags = sides;
        v->railHeight = railHeight;
    }
    // Bounds and texture coordinates follow the loop because it has just moved the vertices;
    // computed earlier, they would describe the old height.
    RecomputeObjectBounds(object);
    ComputePlanarTextureCoords(object);
    ComputeRowTextureU(object);
    RebuildDeck(object);
    CompleteCreatedObject(object);
}

// ---- The tracking functions -----------------------------------------------------

void TrackStraightStairTool(int32_t px, int32_t py, float x, float y, float z, uint16_t phase) {
    // The point input runs in every phase, but its result is used only on the release and only
    // when it is not null, so an unfinished path leaves nothing to build.
    ObjectRecord* path =
        TrackPolylinePoints(px, py, x, y, z, phase, GetPolylineOptions(TOOL_STAIR, 1));
    if (phase == TOOL_PHASE_UP && path) FinishStair(path, false);
}

void TrackStraightRailingTool(int32_t px, int32_t py, float x, float y, float z, uint16_t phase) {
    ObjectRecord* path =
        TrackPolylinePoints(px, py, x, y, z, phase, GetPolylineOptions(TOOL_RAILING, 1));
    if (phase == TOOL_PHASE_UP && path) FinishRailing(path, false);
}

void TrackCurvedRailingTool(int32_t px, int32_t py, float x, float y, float z, uint16_t phase) {
    // The option 2 asks for the curved path here, where the straight railing passes 1; it has to
    // agree with the true given to FinishRailing, which sets the style.
    ObjectRecord* path =
        TrackPolylinePoints(px, py, x, y, z, phase, GetPolylineOptions(TOOL_RAILING, 2));
    if (phase == TOOL_PHASE_UP && path) FinishRailing(path, true);
}

void TrackDeckTool(int32_t px, int32_t py, float x, float y, float z, uint16_t phase) {
    ObjectRecord* outline =
        TrackPolylinePoints(px, py, x, y, z, phase, GetPolylineOptions(TOOL_DECK));
    if (phase == TOOL_PHASE_UP && outline) FinishDeck(outline);
}
