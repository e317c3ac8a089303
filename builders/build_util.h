// What the builders share: the steps of the rebuild protocol, making and
// dressing generated parts, turning them in the plan, and the program's
// pseudo-random sequence.
#pragma once

#include <windows.h>

#include <cstdint>

#include "model/document.h"
#include "model/records.h"

struct DesignSettings;

// The layer a part of the object is made for: its own layer or, when it has
// none, the document's working floor.
LayerRecord* GetBuildLayer(const ObjectRecord* object);

// The head of the object's parts list (its kind data); none for kinds that
// keep no parts there.
ObjectRecord** GetPartsHead(ObjectRecord* object);
// Frees the object's scene faces and disposes of all its parts.
void DropObjectParts(ObjectRecord* object);

// A closed region part of n points per row (three f32 each) with zero
// tangents, made with the design defaults on the layer, then unlinked from
// it, given the kind and appended to the list. Positions2 may be none (one
// row). None when it cannot be made; nothing is appended then.
ObjectRecord* AddRegionPart(ObjectRecord** head, int16_t kind, const float* positions,
                            const float* positions2, uint32_t n, LayerRecord* layer);
// A part made as AddRegionPart but kept out of every list (unlinked). None
// once the part budget below is spent.
ObjectRecord* MakeRegionPart(int16_t kind, const float* positions, const float* positions2,
                             uint32_t n, LayerRecord* layer);
// The same part turned in the plan about (cx, cz) by the angle as
// TurnPartInPlan turns it, and measured once, where it ends up.
ObjectRecord* MakeTurnedRegionPart(int16_t kind, const float* positions, const float* positions2,
                                   uint32_t n, LayerRecord* layer, float angle, float cx, float cz);
// What a dressed part shows: colour 1 and, on every vertex, the textures and
// colours of its two sides.
struct PartDress {
    RGB16 color1;
    uint32_t frontTexture;
    uint32_t backTexture;
    RGB16 frontColor;
    RGB16 backColor;
};
// MakeRegionPart's part with colour 1 and DressPartVertices' dress, each of
// its records written once.
ObjectRecord* MakeDressedRegionPart(int16_t kind, const float* positions, const float* positions2,
                                    uint32_t n, LayerRecord* layer, const PartDress& dress);
// MakeTurnedRegionPart's part dressed as DressPartFromVertex dresses it from
// the vertex (none: not dressed), each of its records written once.
ObjectRecord* MakeDressedTurnedRegionPart(int16_t kind, const float* positions,
                                          const float* positions2, uint32_t n, LayerRecord* layer,
                                          float angle, float cx, float cz,
                                          const VertexRecord* dress);
// The region parts MakeRegionPart may still make, or a negative count for no
// limit (the default, which the program keeps). A tool that reads untrusted
// designs in bulk, such as the reader's fuzz target, sets a budget before
// each design so that its time goes to reading rather than to making boxes.
void SetBuilderPartBudget(long parts);
// Whether the budget is spent: the builders' loops stop then.
bool BuilderPartBudgetSpent();

// Every vertex of the part gets the textures and colours on its two sides.
void DressPartVertices(ObjectRecord* part, uint32_t frontTexture, uint32_t backTexture,
                       RGB16 frontColor, RGB16 backColor);
// Colour 1 and every vertex dressed from a vertex's appearance slots.
void DressPartFromVertex(ObjectRecord* part, const VertexRecord* dress);

// Turns every vertex of the part (positions and tangents) about the vertical
// axis through (cx, cz) by the angle, in the direction GetLineLengthAndAngle
// measures, then recomputes its bounds and texture coordinates. The view
// orientation does not matter: parts stand upright whatever the view.
void TurnPartInPlan(ObjectRecord* part, float angle, float cx, float cz);

// The point at distance d along the plan direction from (x, z).
void OffsetInPlan(float x, float z, float angle, float d, float* outX, float* outZ);

// The program's pseudo-random sequence: a linear congruential generator
// (state * 214013 + 2531011 modulo 2^32, value (state >> 16) & 32767) whose
// state is 1 when the program starts and is never reseeded by the program.
int NextBuilderRandom();
extern uint32_t gBuilderRandomState;
