// The records, constants and globals of the design model.
//
// Every record is a plain struct allocated zeroed and freed by the owner of
// the chain that holds it: objects and vertices from their document's pool
// (model/record_pool.h), the others with calloc. Chains are doubly linked with the previous
// link first and the next link last. Records that files also hold are read and
// written field by field by the file layer, never by copying these structs.
#pragma once

#include <windows.h>

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "shared/gnrlmath.h"

struct DesignSettings;  // model/settings.h
struct LayerRecord;
struct ObjectRecord;
struct VertexRecord;
struct RecordPool;  // model/record_pool.h

// A colour of three channels, each an 8-bit value times 257; 65535 in all
// three means "not set".
struct RGB16 {
    uint16_t red;
    uint16_t green;
    uint16_t blue;
};

inline constexpr RGB16 RGB16_UNSET{0xFFFF, 0xFFFF, 0xFFFF};
inline constexpr RGB16 RGB16_BLACK{0, 0, 0};

inline bool operator==(const RGB16& a, const RGB16& b) {
    return a.red == b.red && a.green == b.green && a.blue == b.blue;
}
inline bool operator!=(const RGB16& a, const RGB16& b) {
    return !(a == b);
}

// A colour of the records as a GDI colour (each channel / 257).
inline COLORREF ToColorRef(RGB16 color) {
    return RGB(color.red / 257, color.green / 257, color.blue / 257);
}

// ---- Document and layers ---------------------------------------------------

// One per design window.
struct DocumentRecord {
    LayerRecord* firstLayer;        // head of the layer chain
    LayerRecord* lastLayer;         // its tail, so that appending takes no walk
    LayerRecord* workingLayer;      // the working floor: tools create objects on it
    LayerRecord* currentViewLayer;  // view layer last chosen by a view command, or none
    HWND toolbarWindow;             // the toolbar shown for this design
    HWND textEditWindow;            // edit window of the text object being edited
    DesignSettings* settings;
    HWND readoutPane;
    uint32_t spare;
    HWND hScrollBar;
    HWND vScrollBar;
    HWND sizeBox;
    char* filePath;     // the design's file (malloc'd), none while untitled
    uint16_t undoCode;  // undo code of the last tool action, UNDO_NONE for none
    uint8_t undone;     // the last tool action has been undone
    uint8_t rulerShown;
    float rulerStartX;  // the virtual ruler, plan points
    float rulerStartDepth;
    float rulerEndX;
    float rulerEndDepth;
    RecordPool* pool;  // where its objects and vertices come from (model/record_pool.h)
};

inline constexpr uint16_t UNDO_NONE = 65535;
inline constexpr size_t LAYER_NAME_SIZE = 256;

// A floor or a view layer.
struct LayerRecord {
    LayerRecord* previous;
    char name[LAYER_NAME_SIZE];  // zero-terminated, compared exactly
    uint8_t visible;             // 0: skipped by every walker over layers
    uint8_t working;             // 1: the tools edit and select its objects
    ObjectRecord* firstObject;
    ObjectRecord* lastObject;  // the tail of the object chain (in memory only)
    float floorHeight;         // inches; 96.0 at creation
    LayerRecord* next;
};

inline constexpr float DEFAULT_FLOOR_HEIGHT = 96.0f;

// ---- Objects and vertices --------------------------------------------------

// Object kinds (the i16 kind field).
enum : int16_t {
    OBJ_NONE = 0,
    OBJ_RECTANGLE = 1,
    OBJ_ELLIPSE = 2,
    OBJ_POLYGON = 4,
    OBJ_ARC = 5,
    OBJ_LINE = 6,
    OBJ_REGION = 8,
    OBJ_CURVE = 9,
    OBJ_WALL_SOLID_CLOSED = 10,
    OBJ_WALL_SOLID_OPEN = 11,
    OBJ_WALL = 12,
    OBJ_FLOORING = 13,
    OBJ_ROOF = 14,
    OBJ_MODEL = 15,
    OBJ_DOOR = 16,
    OBJ_WINDOW = 17,
    OBJ_OPENING_FRAME = 18,
    OBJ_WINDOW_GLASS = 19,
    OBJ_WINDOW_GRILLE = OBJ_WINDOW_GLASS,  // the builders' name for the same kind
    OBJ_DOOR_LEAF = 20,
    OBJ_DASHED_AREA = 21,
    OBJ_PATHWAY = 22,
    OBJ_PATHWAY_SURFACE = 23,
    OBJ_EDGING = 24,
    OBJ_FENCE = 25,
    OBJ_FILL = 26,
    OBJ_PLANT = 28,
    OBJ_CAD_SHAPE = 29,
    OBJ_TOPOGRAPHY = 30,
    OBJ_MODEL_2D = 31,
    OBJ_ROOF_PLANE = 32,
    OBJ_ROOF_TRIANGLE = 33,
    OBJ_ROOF_CEILING = 34,
    OBJ_ROOF_TRIM = 35,
    OBJ_ROOM_FLOOR = 36,
    OBJ_STAIRS = 38,
    OBJ_RAIL_POST = 39,
    OBJ_STEP_FACE = 40,
    OBJ_ROOF_CATHEDRAL = 41,
    OBJ_STEP_RISER = 42,
    OBJ_STEP_SIDE_PANEL = OBJ_STEP_RISER,  // the builders' name for the same kind
    OBJ_STEP_TREAD = 43,
    OBJ_HANDRAIL = 44,
    OBJ_RAILING = 45,
    OBJ_CEILING = 46,
    OBJ_FLOOR_UNDERSIDE = 47,
    OBJ_FLOOR_CUTOUT = 48,
    OBJ_GROUND_ROOM_FLOOR = 49,
    OBJ_GROUND_COVER = 50,
    OBJ_DECK = 51,
    OBJ_DECK_EDGE_BOARD = 52,
    OBJ_DECK_STEPS = 53,
    OBJ_DIMENSION_FIRST = 100,  // 100 to 108 are dimensions, treated alike
    OBJ_DIMENSION = 102,
    OBJ_DIMENSION_LAST = 108,
    OBJ_TEXT = 200,
    OBJ_DIMENSION_TEXT = 201,
    OBJ_PICTURE = 302,
    OBJ_GROUP = 1000,
};

inline bool IsDimensionKind(int kind) {
    return kind >= OBJ_DIMENSION_FIRST && kind <= OBJ_DIMENSION_LAST;
}
// Doors, windows and deck steps: hosted by a wall or deck, with an OpeningInfo.
inline bool IsOpeningKind(int kind) {
    return kind == OBJ_DOOR || kind == OBJ_WINDOW || kind == OBJ_DECK_STEPS;
}

inline constexpr uint16_t WALL_NO_ROOM_FLOOR = 1;  // ObjectRecord::wallFlags

// A plant's description, owned by its plant object.
struct PlantInfo {
    char CommonName[64];
    char BotanicalName[64];
    uint16_t Type;
    uint16_t Propagation;
    uint16_t Water;
    uint16_t SunLight;
    int16_t MaximumGrowthHeight;  // design unit
    uint16_t SoilType;
    uint8_t Zone[10];
    float AnnualGrowthRate;  // percent per growth step
};

// One design object of any kind.
struct ObjectRecord {
    ObjectRecord* previous;
    int16_t kind;  // OBJ_ code
    uint8_t closed;
    uint8_t secondFlag;  // 1 for every object the system makes
    RGB16 color1;
    uint16_t wallFlags;    // walls: WALL_NO_ROOM_FLOOR; in files the first channel of colour 2
    uint16_t reserved[2];  // copied with the object; the rest of colour 2 in files
    RGB16 color3;
    float size;  // per kind, see the accessors below: pen width, wall thickness, roof pitch, ...
    uint16_t lineStyle;
    int16_t variant;      // per kind: fill style, planting age, pathway edging, cathedral ceiling
    float planBounds[4];  // {top, left, bottom, right} in the plan view's coordinates
    float box3D[6];       // {elevation, x, depth minima; elevation, x, depth maxima}
    VertexRecord* firstVertex;
    VertexRecord* lastVertex;  // the tail of the vertex chain (in memory only)
    ObjectRecord* firstChild;
    ObjectRecord* parent;  // the host or group holding this object as a child
    LayerRecord* layer;    // none for children and generated parts
    void* kindData;        // per kind, see the accessors below
    uint16_t rowCount;     // the vertices form this many rows of equal length
    uint32_t vertexCount;
    uint8_t caps;  // 1: the ends of a multi-row surface are closed off in 3D
    uint8_t spare1;
    int16_t facing;      // +1 or -1
    uint32_t textureId;  // texture of colour 1; roofs and fences: their style code (see below)
    float textureFrame[8];
    uint16_t texturePlane;  // 1 x/elevation, 2 x/depth, 3 depth/elevation
    uint8_t changed;        // 1: the 3D faces must be rebuilt
    uint8_t spare2;
    float age;            // plants: growth position; given to every object
    ObjectRecord* owner;  // wall solid: its wall; a wall: one more object taking its colours
    uint32_t reserved2[2];
    PlantInfo* plantInfo;  // plants only, owned by the object
    uint32_t style;        // STAIR_ and RAILING_ codes below, other tools' style codes
    uint32_t texture2Id;
    uint32_t texture3Id;
    RGB16 texture2Color;
    RGB16 texture3Color;
    float params[4];         // kind parameters in the design unit, see the accessors below
    uint32_t paramFlags[2];  // integer flags after them (0 or 1), see the accessors below
    ObjectRecord* next;
};

// ---- What the shared fields of an object hold, per kind --------------------
//
// size, variant, textureId, params and paramFlags mean one thing for one kind
// and another for the next. Each accessor names one kind's meaning of one
// field and returns a reference to it, const for a const record, so the same
// name reads and writes: `StairRiserHeight(stair) = h;`. Code that copies,
// reads or writes the fields whatever the kind uses them by their own names.

// An ObjectRecord, const or not.
template <class R>
concept ObjectRecordType = std::same_as<std::remove_const_t<R>, ObjectRecord>;

// Drawn shapes, lines and texts: the pen width, and the fill style of a
// closed outline.
template <ObjectRecordType R>
constexpr auto& PenWidth(R* object) {
    return object->size;
}
template <ObjectRecordType R>
constexpr auto& FillStyle(R* object) {
    return object->variant;
}

// Walls (OBJ_WALL): thickness, height and stud spacing, design unit.
template <ObjectRecordType R>
constexpr auto& WallThickness(R* wall) {
    return wall->size;
}
template <ObjectRecordType R>
constexpr auto& WallHeight(R* wall) {
    return wall->params[0];
}
template <ObjectRecordType R>
constexpr auto& WallStudSpacing(R* wall) {
    return wall->params[1];
}

// Staircases (OBJ_STAIRS): the four lengths in the design unit and the two
// handrail flags; the style field holds one of the codes below.
inline constexpr uint32_t STAIR_STRAIGHT = 800;  // edged flights along a polyline
inline constexpr uint32_t STAIR_CURVED = 801;    // a step every tread width along a curve
template <ObjectRecordType R>
constexpr auto& StairWidth(R* stair) {
    return stair->params[0];
}
template <ObjectRecordType R>
constexpr auto& StairRiserHeight(R* stair) {
    return stair->params[1];
}
template <ObjectRecordType R>
constexpr auto& StairTreadWidth(R* stair) {
    return stair->params[2];
}
template <ObjectRecordType R>
constexpr auto& StairHandrailHeight(R* stair) {
    return stair->params[3];
}
template <ObjectRecordType R>
constexpr auto& StairHandrailLeft(R* stair) {
    return stair->paramFlags[0];
}
template <ObjectRecordType R>
constexpr auto& StairHandrailRight(R* stair) {
    return stair->paramFlags[1];
}

// Railings (OBJ_RAILING): handrail height and baluster spacing in the design
// unit, the posts flag and the second railing option; the style field holds
// one of the codes below.
inline constexpr uint32_t RAILING_STRAIGHT = 802;
inline constexpr uint32_t RAILING_CURVED = 803;
template <ObjectRecordType R>
constexpr auto& RailingHeight(R* railing) {
    return railing->params[0];
}
template <ObjectRecordType R>
constexpr auto& RailingBalusterSpacing(R* railing) {
    return railing->params[1];
}
template <ObjectRecordType R>
constexpr auto& RailingPosts(R* railing) {
    return railing->paramFlags[0];
}
template <ObjectRecordType R>
constexpr auto& RailingOption(R* railing) {
    return railing->paramFlags[1];
}

// Decks (OBJ_DECK): elevation and baluster spacing, design unit.
template <ObjectRecordType R>
constexpr auto& DeckElevation(R* deck) {
    return deck->params[0];
}
template <ObjectRecordType R>
constexpr auto& DeckBalusterSpacing(R* deck) {
    return deck->params[1];
}

// Roofs (OBJ_ROOF): pitch as rise per 12 of run, the cathedral ceiling flag
// and the roof style 1 to 6, kept where the texture id would be.
template <ObjectRecordType R>
constexpr auto& RoofPitch(R* roof) {
    return roof->size;
}
template <ObjectRecordType R>
constexpr auto& RoofCathedral(R* roof) {
    return roof->variant;
}
template <ObjectRecordType R>
constexpr auto& RoofStyleCode(R* roof) {
    return roof->textureId;
}

// Pathways (OBJ_PATHWAY): width in the design unit and the edging, one of
// the codes below (0 until the pathway dialog has set it).
inline constexpr int16_t PATHWAY_WITHOUT_EDGING = 1;
inline constexpr int16_t PATHWAY_WITH_EDGING = 2;
template <ObjectRecordType R>
constexpr auto& PathwayWidth(R* pathway) {
    return pathway->size;
}
template <ObjectRecordType R>
constexpr auto& PathwayEdging(R* pathway) {
    return pathway->variant;
}

// Fences (OBJ_FENCE): the fence style 700 to 703, kept where the texture id
// would be, and the gate width in the design unit once it holds a gate.
template <ObjectRecordType R>
constexpr auto& FenceStyleCode(R* fence) {
    return fence->textureId;
}
template <ObjectRecordType R>
constexpr auto& FenceGateWidth(R* fence) {
    return fence->size;
}

// Topography (OBJ_TOPOGRAPHY): how far it raises the terrain.
template <ObjectRecordType R>
constexpr auto& TopographyHeight(R* topography) {
    return topography->size;
}

// Plants (OBJ_PLANT): the planting age in whole years.
template <ObjectRecordType R>
constexpr auto& PlantingAge(R* plant) {
    return plant->variant;
}

// Vertex kinds.
inline constexpr uint16_t VERTEX_POINT = 1;
inline constexpr uint16_t VERTEX_GATE = 6;

// Side flags of a vertex, for the span that starts there.
inline constexpr uint32_t SIDE_HANDRAIL = 1;           // deck side
inline constexpr uint32_t SIDE_STEPS = 2;              // deck side has steps
inline constexpr uint32_t SIDE_SKIRT_TRIM = 4;         // deck side
inline constexpr uint32_t SIDE_NO_AUTO_DIMENSION = 1;  // wall segment
inline constexpr uint32_t SIDE_NO_CALLOUTS = 2;        // wall segment

// One vertex of an object.
struct VertexRecord {
    VertexRecord* previous;
    uint16_t kind;  // VERTEX_POINT, VERTEX_GATE, other values from the builders
    uint8_t selected;
    uint8_t selectable;
    uint8_t locked;
    uint8_t spare;
    float inTangent[3];   // tangent of the span that ends here
    float position[3];    // x, elevation, depth
    float outTangent[3];  // tangent of the span that starts here
    float crossTangent[3];
    ObjectRecord* owner;
    uint32_t frontTextureId;
    uint32_t backTextureId;
    float planarU;
    float planarV;
    float rowDistance;  // distance along its row
    float rowLength;    // length of its row
    RGB16 frontColor;
    RGB16 backColor;
    uint32_t sideFlags;
    uint32_t reserved[2];
    float railHeight;     // deck sides: handrail height
    float stepValues[2];  // deck sides: step width and step height
    VertexRecord* next;
};

// ---- Kind data -------------------------------------------------------------

// The attachment of a door or window to a wall segment, or of steps to a deck
// side. Its 60-byte file image is built field by field by the file layer.
struct OpeningInfo {
    uint16_t kind;               // OBJ_DOOR, OBJ_WINDOW or OBJ_DECK_STEPS
    uint16_t style;              // doors 500 to 503, windows 600 and up, steps 0
    VertexRecord* hostA;         // start of the host segment
    VertexRecord* hostB;         // end of the host segment
    float centerFromA;           // plan points along the segment from A to the centre
    float centerToB;             // plan points from the centre to B
    float width;                 // plan points, trims included
    float height;                // plan points; steps: total height
    float elevation;             // bottom, plan points (windows)
    ObjectRecord* firstPart;     // head of the generated parts
    ObjectRecord* listPrevious;  // temporary list links of the wall-face cutter
    ObjectRecord* listNext;      // and the deck builder
    uint8_t hingeAtFirst;        // hinged doors: 1 when the hinge is at the first vertex
    uint8_t reserved;
    float swingAngle;    // hinged doors, radians
    uint16_t swingSide;  // hinged doors, 4 or 0
    uint16_t count1;     // grille columns; steps: handrail on the left
    uint16_t count2;     // grille rows; steps: handrail on the right
    float trimWidth;     // design unit
};

// The kind data of a dimension (kinds 100 to 108).
struct DimensionLink {
    uint32_t attributes;  // the dimension attribute word (see SyncDimensionStyleFlags)
    ObjectRecord* label;  // its OBJ_DIMENSION_TEXT, or none
    uint32_t value1;      // settings offset 98 at creation
    uint32_t value2;      // settings offset 102 at creation
};

// The kind data of a dimension label (kind 201).
struct DimensionLabelLink {
    uint16_t value0;  // 0
    uint16_t value1;  // 9
    uint8_t value2;   // 0
    uint8_t spare;
    LOGFONTA font;            // the label's font description
    ObjectRecord* dimension;  // the dimension it labels, or none
};

// The kind data of a picture (kind 302). No reader makes one; kept so that the
// kind's branches stay null-safe.
struct PictureRecord {
    uint32_t values[5];
    HMETAFILE metafile;
};

// ---- Hit record ------------------------------------------------------------

// What a hit test or a mouse press found.
struct HitRecord {
    uint8_t hit;
    int32_t pressX;  // pressed point in the plan's logical coordinates
    int32_t pressY;
    int16_t shiftState;  // negative while SHIFT is held
    uint8_t vertexHit;   // a vertex or a whole object
    uint8_t segmentHit;
    uint8_t handleHit;
    uint16_t handleNumber;     // 1 to 8
    VertexRecord* vertex;      // the hit vertex, or the start of the hit segment
    VertexRecord* segmentEnd;  // the end of the hit segment
    float pieceStart[3];       // view coordinates of the sample before the hit
    float pieceEnd[3];         // view coordinates of the sample at the hit
    float pieceStartParam;
    float pieceEndParam;
    ObjectRecord* object;
    float hitPoint[3];  // model point
};

// ---- Flattened outlines ----------------------------------------------------

// One point of an outline flattened from curves.
struct FlatPoint {
    float x;
    float y;        // elevation
    float z;        // depth
    uint16_t flag;  // 0 from the flattening
    float u;
    float v;
};

// ---- Transform parameters --------------------------------------------------

// The parameter of OP_MOVE, OP_RESIZE and OP_ROTATE: ten f32.
struct TransformParams {
    float offset[3];  // move
    float scale[3];   // resize factors
    float angle;      // rotate, radians
    float anchor[3];  // resize anchor or rotation centre
};
static_assert(sizeof(TransformParams) == 10 * sizeof(float));

// The parameter of the vertex variants during a drag: eleven f32.
struct DragTransform {
    float start[3];
    float current[3];
    float anchor[3];
    float startAngle;
    float currentAngle;
};
static_assert(sizeof(DragTransform) == 11 * sizeof(float));

// The plan's drawing flags (DrawDesign, DrawObject), which the drag
// previews of the vertices read too.
inline constexpr uint32_t DRAW_ALL = 0x1;
inline constexpr uint32_t DRAW_SELECTED = 0x2;
inline constexpr uint32_t DRAW_XOR = 0x4;
inline constexpr uint32_t DRAW_BLACK = 0x8;
inline constexpr uint32_t DRAW_MOVE = 0x10;
inline constexpr uint32_t DRAW_RESIZE = 0x20;
inline constexpr uint32_t DRAW_ROTATE = 0x80;
inline constexpr uint32_t DRAW_SELECTED_VERTICES = 0x100;
inline constexpr uint32_t DRAW_DOMINANT_AXIS = 0x200;
// Plan painting only: the plan is drawn over what the window shows.
inline constexpr uint32_t DRAW_NO_BACKGROUND = 0x400;

// The modifier bits of a tool gesture (gToolModifiers).
inline constexpr uint16_t TOOLMOD_SHIFT = 4;
inline constexpr uint16_t TOOLMOD_CTRL = 8;

// ---- Text properties -------------------------------------------------------

inline constexpr size_t TEXT_PROPERTIES_SIZE = 48;

// The common text and dimension properties of a selection. Held in memory as
// this struct; stored at settings offset 186 field by field.
struct TextProperties {
    uint8_t first;  // 1 until the first object has been merged
    uint8_t fillCommon;
    int16_t fill;
    uint8_t color1Common;
    RGB16 color1;
    uint8_t penCommon;
    int16_t pen;
    uint8_t color3Common;
    RGB16 color3;
    uint8_t lineStyleCommon;
    int16_t lineStyle;
    uint8_t option1Common;  // bit 7 of the dimension attribute word
    int16_t option1;
    uint8_t endMarkCommon;
    int16_t endMark;        // 5086 to 5092
    uint8_t option2Common;  // bit 8 of the dimension attribute word
    int16_t option2;
    uint8_t toggleCommon;
    int16_t toggle;  // 5053 to 5056
    uint8_t alignCommon;
    int16_t align;  // TEXT_ALIGN_
};

inline constexpr int16_t TEXT_ALIGN_RIGHT = 40;
inline constexpr int16_t TEXT_ALIGN_LEFT = 41;
inline constexpr int16_t TEXT_ALIGN_CENTER = 42;

// ---- Operation codes -------------------------------------------------------

enum : uint16_t {
    OP_DELETE = 21,
    OP_FONT = 30,
    OP_SELECTION_COUNT = 2000,
    OP_GROUP_CHECK = 2001,
    OP_COPY_AND_SELECT = 5008,  // trailing code of CopyObject: select the copy
    OP_GRID_SNAP = 5015,
    OP_GROUP = 5025,
    OP_NUDGE_UP = 5036,
    OP_NUDGE_DOWN = 5037,
    OP_NUDGE_LEFT = 5038,
    OP_NUDGE_RIGHT = 5039,
    OP_DIM_STYLE_FIRST = 5086,  // 5086 to 5092: dimension end-mark styles
    OP_DIM_STYLE_LAST = 5092,
    OP_SECONDARY_COLOR = 5134,
    OP_COPY_AND_DESELECT = 5138,  // trailing code of CopyObject: deselect the copy
    OP_CLEAR = 5199,
    OP_PLANT_SIZE = 5230,
    OP_PLANT_AGE = 5238,
    OP_PLANT_GROWTH = 5261,
    OP_MOVE = 6000,
    OP_RESIZE = 6001,
    OP_ROTATE = 6003,
    OP_TEXT_WINDOWS_ON = 7000,
    OP_TEXT_WINDOWS_OFF = 7001,
    OP_DELETE_EMPTY_TEXT = 8002,
    OP_TEXT_PROPERTIES = 8006,
};

// ---- Selection modes -------------------------------------------------------

enum : uint8_t {
    SELECT_ON = 1,
    SELECT_OFF = 2,
    SELECT_TOGGLE = 3,
    SELECT_MAKE_SELECTABLE = 4,
    SELECT_MAKE_UNSELECTABLE = 5,  // deselect and make unselectable
    SELECT_LOCK = 7,
    SELECT_UNLOCK = 8,
};

// ---- Sentinels and seeds ---------------------------------------------------

// NO_VALUE (32000: parallel lines, bounds seeds) and VERTICAL_SLOPE (1234567)
// come with the line geometry (shared/gnrlmath.h).

// ---- Globals ---------------------------------------------------------------

extern DocumentRecord* gCurrentDocument;  // the active design, or none
extern uint32_t gSelectionCount;
extern uint8_t gGroupOverflow;
extern ObjectRecord* gCurrentGroup;  // the group being filled by one grouping command
extern uint8_t gDimensionExtents;    // set when the box plan bounds included a dimension
