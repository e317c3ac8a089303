/*
 * Builds ready-made designs by calling the model and the builders directly, without mouse input.
 * Most helpers start from Make, which gives a record its vertices and links it to a layer. They
 * then fill in parameters, let a builder derive the solid from the record, and clear the selection
 * last so that built parts are covered too. The current document and the plan window must be set
 * first, since floor elevations and the text box read them. Coordinates are fixed and nothing is
 * random: moving an object or changing the order of making changes the pictures that the pixel
 * tests compare.
 */
#include "plan_scene.h"

#include <cmath>
#include <cstdlib>

#include "builders/builders.h"
#include "model/model.h"
#include "planview/planview.h"
#include "tools/tools.h"

namespace {
// The scenes are drawn and built as in the program: every layer answers the
// calls of the layers below it.
const bool gConnected = (ConnectTools(), true);
}  // namespace

namespace scene {

// The angles are set before SetupViewTransform, which turns them into the sines and cosines held
// in the view globals. Changing an angle later without calling it again leaves those values at the
// old view.
void SetUpTopView(DocumentRecord* doc, HWND planWindow) {
    gCurrentDocument = doc;
    Set(doc->settings, DS_ZOOM, 1.0f);
    gPlanWindow = planWindow;
    gCurrentTool = TOOL_POINTER;
    gViewTiltAngle = 90.0f;
    gViewTurnAngle = 0.0f;
    gScaledView = 0;
    gViewScale = 1.0f;
    SetupViewTransform(gViewTiltAngle, gViewTurnAngle, &gCosViewTilt, &gSinViewTilt, &gCosViewTurn,
                       &gSinViewTurn, gScaledView);
}

float FloorY(const LayerRecord* layer) {
    if (!layer || !gCurrentDocument) return 0.0f;
    // Negated because heights grow toward negative y. Without a layer or a current document the
    // floor counts as 0.
    return -InchesToPoints(GetFloorElevation(layer), gCurrentDocument->settings);
}

// Vertices are appended in the order of the points, so the first point becomes firstVertex and
// segment indexes follow the list. Bounds are taken at the end, from the points as given; a helper
// that afterwards moves vertices or bends the outline has to recompute them.
ObjectRecord* Make(int16_t kind, const std::vector<XZ>& points, LayerRecord* layer,
                   uint8_t closed) {
    const float zero[4] = {0, 0, 0, 0};
    ObjectRecord* o = NewObject(kind, closed, 1, RGB16_UNSET, RGB16_BLACK, 1.0f, 6, 0, zero,
                                nullptr, nullptr, nullptr, layer, nullptr);
    const float y = FloorY(layer);
    for (const XZ& p : points) {
        AppendVertex(NewVertex(1, 0, 0, 0, 0, 0, p.first, y, p.second, 0, 0, 0, 0, 0, 0, o), o);
    }
    o->rowCount = 1;
    // Without a layer the object stays out of the layer chains and the caller must link it, as
    // AddOpening does under its wall.
    if (layer) AddObjectToLayer(o, layer);
    RecomputeObjectBounds(o);
    return o;
}

ObjectRecord* MakeWall(const std::vector<XZ>& points, LayerRecord* layer, float thickness,
                       uint8_t closed) {
    ObjectRecord* wall = Make(OBJ_WALL, points, layer, closed);
    wall->size = thickness;
    wall->params[0] = 96.0f;
    // RebuildWall is handed only the record, so thickness and parameters must already be in it.
    RebuildWall(wall);
    Deselect(wall);
    return wall;
}

// Turns a distance along a wall segment into the two end points of the opening, then hangs the
// opening under the wall. The gallery's door has its centre 90 from A on a segment 340 long and is
// 72 wide: its ends lie 54 and 126 from A, at x -416 and -344, and centerToB becomes 250. Nothing
// clamps these values, so the caller picks a centre and width that fit the segment. Returns null
// when the segment index has no vertex.
ObjectRecord* AddOpening(ObjectRecord* wall, const Opening& desc) {
    VertexRecord* a = GetVertexAt(wall, desc.segment);
    if (!a) return nullptr;
    // The last vertex pairs with the first, which is the closing segment of a closed wall.
    VertexRecord* b = a->next ? a->next : wall->firstVertex;
    float length = 0.0f;
    const float theta = GetLineLengthAndAngle(a->position[0], a->position[2], b->position[0],
                                              b->position[2], &length);
    float x0, z0, x1, z1;
    // The results are offsets from A; A's own position is added when the vertices are made.
    GetPointFromLengthAndAngle(theta, desc.centerFromA - desc.width / 2.0f, &x0, &z0);
    GetPointFromLengthAndAngle(theta, desc.centerFromA + desc.width / 2.0f, &x1, &z1);
    const float ax = a->position[0], az = a->position[2];
    ObjectRecord* o = Make(desc.kind, {{ax + x0, az + z0}, {ax + x1, az + z1}}, nullptr);
    // Made without a layer, the vertices start at elevation 0; they take the height of the host
    // vertex instead.
    for (VertexRecord* v = o->firstVertex; v; v = v->next) v->position[1] = a->position[1];
    // Zeroed memory, so the fields not assigned below start at 0.
    auto* info = static_cast<OpeningInfo*>(std::calloc(1, sizeof(OpeningInfo)));
    info->kind = uint16_t(desc.kind);
    info->style = desc.style;
    info->hostA = a;
    info->hostB = b;
    info->centerFromA = desc.centerFromA;
    info->centerToB = length - desc.centerFromA;
    info->width = desc.width;
    info->height = desc.height;
    info->hingeAtFirst = desc.hingeAtFirst;
    info->swingAngle = desc.swingAngle;
    info->swingSide = desc.swingSide;
    info->count2 = desc.kind == OBJ_WINDOW ? 1 : 0;
    o->kindData = info;
    // The parent and kindData go in before BuildOpeningParts, which receives nothing but the
    // opening.
    o->parent = wall;
    // Appended at the end of the wall's children, as the tools do.
    ObjectRecord** link = &wall->firstChild;
    // Stays null when the wall has no children yet; otherwise it ends as the last child, so the
    // gallery's window gets the door as its previous.
    ObjectRecord* previous = nullptr;
    while (*link) {
        previous = *link;
        link = &(*link)->next;
    }
    *link = o;
    o->previous = previous;
    BuildOpeningParts(o);
    RecomputeObjectBounds(o);
    Deselect(o);
    return o;
}

// A square of width by width lying in the plan. The gallery test counts from the first vertex when
// it clicks 48 along the first side, half of the gallery plant's 96, so the point order matters.
ObjectRecord* MakePlant(float x, float depth, float width, LayerRecord* layer) {
    ObjectRecord* p = Make(
        OBJ_PLANT, {{x, depth}, {x + width, depth}, {x + width, depth + width}, {x, depth + width}},
        layer, 1);
    return p;
}

ObjectRecord* MakeDimension(XZ a, XZ b, XZ through, LayerRecord* layer) {
    ObjectRecord* d = CreateDimensionObject(a.first, a.second, b.first, b.second, through.first,
                                            through.second, layer);
    if (d) Deselect(d);
    // The label is an object of its own, reached through the link, so clearing the dimension does
    // not clear it.
    if (DimensionLink* link = GetDimensionLink(d)) Deselect(link->label);
    return d;
}

// Works down recursively and accepts null, so callers may pass the result of a creation that
// failed.
void Deselect(ObjectRecord* object) {
    if (!object) return;
    for (VertexRecord* v = object->firstVertex; v; v = v->next) v->selected = 0;
    for (ObjectRecord* c = object->firstChild; c; c = c->next) Deselect(c);
    // Parts hang in a chain apart from the children; a walk over firstChild alone would leave them
    // selected.
    if (HasPartsChain(object->kind)) {
        for (ObjectRecord* p = GetFirstPart(object); p; p = p->next) Deselect(p);
    }
}

// Marks only the object's own vertices, not those of children or parts, and unlike Deselect needs
// a non-null object.
void SelectWhole(ObjectRecord* object) {
    for (VertexRecord* v = object->firstVertex; v; v = v->next) v->selected = 1;
}

namespace {

// Smooth tangents through the points, in the plan.
ObjectRecord* MakeCurved(int16_t kind, const std::vector<XZ>& points, LayerRecord* layer,
                         uint8_t closed) {
    ObjectRecord* o = Make(kind, points, layer, closed);
    // The handles come from the finished point list. Bounds are taken again afterwards because a
    // curve can bulge past its points.
    ComputeCurveHandles(o);
    RecomputeObjectBounds(o);
    return o;
}

// Made as an arc sweeping the full 360 degrees, then relabelled as a closed ellipse. The creating
// call takes no layer, so the object is linked here, after its kind is changed.
ObjectRecord* MakeEllipse(float left, float top, float right, float bottom, LayerRecord* layer) {
    ObjectRecord* arc = CreateViewArcObject(left, top, right, bottom, 0.0f, 360.0f, 0.0f, 2, 45.0f);
    if (!arc) return nullptr;
    arc->kind = OBJ_ELLIPSE;
    arc->closed = 1;
    AddObjectToLayer(arc, layer);
    RecomputeObjectBounds(arc);
    Deselect(arc);
    return arc;
}

// Starts to the right of the centre and goes first toward smaller depth. For the gallery's
// hexagon, centre (260, 145) and radius 38, the first two points are (298, 145) and about (279,
// 112).
ObjectRecord* MakeRegularPolygon(float cx, float cz, float r, int sides, LayerRecord* layer) {
    std::vector<XZ> points;
    for (int k = 0; k < sides; ++k) {
        const float a = 6.2831853f * float(k) / float(sides);
        points.push_back({cx + r * std::cos(a), cz - r * std::sin(a)});
    }
    return Make(OBJ_POLYGON, points, layer, 1);
}

ObjectRecord* MakeFence(const std::vector<XZ>& points, uint32_t gateAt, LayerRecord* layer) {
    ObjectRecord* f = Make(OBJ_FENCE, points, layer);
    f->textureId = 700;
    // The index counts from 0, so 1 marks the second vertex. An index past the end leaves the
    // fence without a gate. The mark must be there before the rebuild.
    if (VertexRecord* g = GetVertexAt(f, gateAt)) g->kind = VERTEX_GATE;
    RebuildFence(f);
    Deselect(f);
    return f;
}

ObjectRecord* MakePathway(const std::vector<XZ>& points, LayerRecord* layer) {
    ObjectRecord* p = Make(OBJ_PATHWAY, points, layer);
    p->size = 36.0f;
    p->variant = 1;
    RebuildPathway(p);
    Deselect(p);
    return p;
}

ObjectRecord* MakeEdging(const std::vector<XZ>& points, LayerRecord* layer) {
    ObjectRecord* e = Make(OBJ_EDGING, points, layer);
    RebuildEdging(e);
    Deselect(e);
    return e;
}

ObjectRecord* MakeStairs(const std::vector<XZ>& points, uint32_t style, LayerRecord* layer) {
    ObjectRecord* st = Make(OBJ_STAIRS, points, layer);
    st->style = style;
    st->params[0] = 36.0f;
    st->params[1] = 7.0f;
    st->params[2] = 10.0f;
    st->params[3] = 36.0f;
    st->paramFlags[0] = st->paramFlags[1] = 1;
    RebuildStair(st);
    Deselect(st);
    return st;
}

ObjectRecord* MakeRailing(const std::vector<XZ>& points, LayerRecord* layer) {
    ObjectRecord* r = Make(OBJ_RAILING, points, layer);
    r->style = 802;
    r->params[0] = 36.0f;
    r->params[1] = 6.0f;
    r->paramFlags[0] = r->paramFlags[1] = 1;
    RebuildRailing(r);
    Deselect(r);
    return r;
}

ObjectRecord* MakeDeck(const std::vector<XZ>& points, LayerRecord* layer, bool steps) {
    ObjectRecord* deck = Make(OBJ_DECK, points, layer, 1);
    for (VertexRecord* v = deck->firstVertex; v; v = v->next) {
        // Lifts the outline 48 above the floor, negative being up: a floor at 0 gives y -48.
        v->position[1] -= 48.0f;
        v->railHeight = 36.0f;
        v->sideFlags = SIDE_HANDRAIL;
    }
    deck->params[0] = 24.0f;
    deck->params[1] = 6.0f;
    if (steps) {
        VertexRecord* a = deck->firstVertex;
        // Added to the flags, so the side with the steps keeps its handrail flag. The steps go on
        // the side from the first point to the second, before the deck is rebuilt.
        a->sideFlags |= SIDE_STEPS;
        AddDeckSideSteps(deck, a, a->next);
    }
    RebuildDeck(deck);
    // Make measured the outline at floor level, before it was raised.
    RecomputeObjectBounds(deck);
    Deselect(deck);
    return deck;
}

ObjectRecord* MakeRoof(float left, float top, float right, float bottom, uint32_t style,
                       LayerRecord* layer) {
    ObjectRecord* r =
        Make(OBJ_ROOF, {{left, top}, {right, top}, {right, bottom}, {left, bottom}}, layer, 1);
    // A roof carries its style in textureId, whereas stairs and railings use the style field.
    r->textureId = style;
    r->size = 6.0f;
    RebuildRoof(r);
    Deselect(r);
    return r;
}

ObjectRecord* MakeText(int left, int top, int right, int bottom, LayerRecord* layer,
                       const char* text) {
    RECT r{left, top, right, bottom};
    // The text reaches the object through an edit control. As a child window it needs a parent, so
    // gPlanWindow must already be a live window.
    HWND edit = CreateTextEdit(WS_CHILD | WS_VISIBLE | ES_MULTILINE, left, top, right - left,
                               bottom - top, gPlanWindow);
    if (!edit) return nullptr;
    SetWindowTextA(edit, text);
    ObjectRecord* t = CreateTextObject(&r, edit, layer);
    if (!t) return nullptr;
    // As the Text tool leaves it: in the plan, the box lies in x and depth.
    SwapPointsYZ(t);
    // The swap moved the points, so the earlier bounds no longer hold.
    RecomputeObjectBounds(t);
    Deselect(t);
    return t;
}

}  // namespace

std::vector<ObjectRecord*> BuildGallery(DocumentRecord* doc) {
    LayerRecord* first = doc->firstLayer;
    LayerRecord* second = first->next;
    Set(doc->settings, DS_AUTO_DIMENSIONS, 1);
    Set(doc->settings, DS_CALLOUTS, 1);
    std::vector<ObjectRecord*> made;
    // Keeps failed creations out of the result, yet hands the object back for further work.
    auto add = [&](ObjectRecord* o) {
        if (o) made.push_back(o);
        return o;
    };

    // A house corner with a hinged door and a window.
    ObjectRecord* wall = add(MakeWall({{-470, -300}, {-130, -300}, {-130, -130}}, first));
    Opening door;
    door.centerFromA = 90.0f;
    ObjectRecord* doorObject = AddOpening(wall, door);
    Opening window;
    window.kind = OBJ_WINDOW;
    window.style = 600;
    // Centre 240 and width 60 put the window 210 to 270 from A, clear of the door, which ends at
    // 126.
    window.centerFromA = 240.0f;
    window.width = 60.0f;
    window.height = 80.0f;
    AddOpening(wall, window);
    ObjectRecord* roof = add(MakeRoof(-60, -330, 180, -190, 1, first));
    add(MakePlant(250, -330, 96, first));
    add(MakeWall({{340, -320}, {480, -200}}, second));

    add(MakeFence({{-480, -60}, {-390, -60}, {-330, -60}, {-250, 0}}, 1, first));
    add(MakePathway({{-200, -70}, {-60, -70}, {-10, 20}}, first));
    add(MakeEdging({{40, -80}, {190, -30}}, first));
    add(MakeStairs({{250, -60}, {470, -60}}, 801, first));

    add(MakeDeck({{-470, 130}, {-290, 130}, {-290, 290}, {-470, 290}}, first, true));
    add(MakeRailing({{-230, 120}, {-90, 120}, {-90, 230}}, first));
    add(Make(OBJ_RECTANGLE, {{-40, 110}, {60, 110}, {60, 180}, {-40, 180}}, first, 1));
    add(MakeEllipse(90, 110, 190, 180, first));
    add(MakeRegularPolygon(260, 145, 38, 6, first));
    add(Make(OBJ_LINE, {{330, 110}, {470, 180}}, first));
    add(MakeCurved(OBJ_CURVE, {{-230, 280}, {-160, 250}, {-90, 300}}, first, 0));
    add(Make(OBJ_DASHED_AREA, {{-40, 220}, {60, 220}, {60, 290}, {-40, 290}}, first, 1));
    add(MakeCurved(OBJ_FILL, {{90, 220}, {190, 230}, {170, 290}, {100, 280}}, first, 1));
    add(Make(OBJ_FLOORING, {{-420, -270}, {-160, -270}, {-160, -160}, {-420, -160}}, first, 1));
    add(Make(OBJ_TOPOGRAPHY, {{230, 220}, {270, 220}, {270, 260}, {230, 260}}, first, 1));
    add(MakeDimension({300, 340}, {470, 340}, {385, 310}, first));
    add(MakeText(300, 220, 460, 260, first, "Herb garden"));

    for (ObjectRecord* o : made) {
        if (o->kind == OBJ_POLYGON || o->kind == OBJ_RECTANGLE || o->kind == OBJ_LINE) Deselect(o);
    }
    // Selecting waits until here because making the dimension above clears the selection of the
    // whole design.
    SelectWhole(roof);
    SelectWhole(doorObject);
    // The door is a child of the wall, so it follows the top-level objects. The window is not in
    // the list.
    if (doorObject) made.push_back(doorObject);
    return made;
}

namespace {

// A dimension made as the Dimension tool makes it, while every layer's
// object chain is set aside. Making a dimension clears the selection of the
// whole design and groups the selected objects (the new dimension and its
// label): walks over every object, which over tens of thousands of objects,
// one per dimension, would make the build quadratic. The mixed plan leaves
// nothing else selected, so those walks change nothing but the new objects:
// setting the chains aside changes nothing of the result.
ObjectRecord* MakeDimensionAside(DocumentRecord* doc, XZ a, XZ b, XZ through, LayerRecord* layer) {
    struct Chain {
        LayerRecord* layer;
        ObjectRecord* first;
        ObjectRecord* last;
    };
    std::vector<Chain> aside;
    for (LayerRecord* l = doc->firstLayer; l; l = l->next) {
        // Starts from lastObject when there is one and follows next to the true end; it is null
        // only for an empty layer.
        ObjectRecord* last = l->lastObject ? l->lastObject : l->firstObject;
        while (last && last->next) last = last->next;
        aside.push_back({l, l->firstObject, last});
        // The objects stay linked to one another; only the layer's two ends are cleared, so until
        // the chains are put back a walk over the design meets just the new objects.
        l->firstObject = l->lastObject = nullptr;
    }
    ObjectRecord* d = MakeDimension(a, b, through, layer);
    for (const Chain& c : aside) {
        ObjectRecord* added = c.layer->firstObject;
        if (!c.first) continue;  // the layer holds what was added, or nothing
        c.layer->firstObject = c.first;
        c.layer->lastObject = c.last;
        if (!added) continue;
        // Joins the new objects behind the old chain in both directions, as if they had been added
        // to the full layer.
        c.last->next = added;
        added->previous = c.last;
        // More than one object may have been added, the label besides the dimension, so the end is
        // searched for.
        ObjectRecord* tail = added;
        while (tail->next) tail = tail->next;
        c.layer->lastObject = tail;
    }
    return d;
}

}  // namespace

// Lays objects on a grid of 50 by 50 cells, 70 apart, running from -1750 to 1680 both ways. The
// shapes are at most 60 wide and 50 deep, which leaves a gap between cells.
void BuildMixedPlan(DocumentRecord* doc, int count) {
    LayerRecord* first = doc->firstLayer;
    LayerRecord* second = first->next;
    const int columns = 50;
    for (int i = 0; i < count; ++i) {
        const float x = -1750.0f + float(i % columns) * 70.0f;
        // Rows start over after 2,500 objects, so a larger count stacks objects. Object 2500
        // shares the cell of object 0 but is a fence over a wall, since 2500 % 8 is 4.
        const float z = -1750.0f + float((i / columns) % 50) * 70.0f;
        // One object in ten goes to the second floor. Those indexes are odd (9, 19, 29, 39), so
        // only plants, curves, rectangles and railings land there.
        LayerRecord* layer = (i % 10 == 9) ? second : first;
        switch (i % 8) {
            case 0: {
                ObjectRecord* w = MakeWall({{x, z}, {x + 60, z}, {x + 60, z + 50}}, layer);
                // Every other wall gets a door, reaching from 12 to 48 on the first segment of 60.
                if (i % 16 == 0) {
                    Opening d;
                    d.centerFromA = 30.0f;
                    d.width = 36.0f;
                    AddOpening(w, d);
                }
                break;
            }
            case 1: MakePlant(x, z, 50, layer); break;
            // Only even indexes get here, so i % 6 is 0, 2 or 4 and the styles used are 1, 3 and
            // 5.
            case 2: MakeRoof(x, z, x + 60, z + 50, 1 + i % 6, layer); break;
            case 3: MakeCurved(OBJ_CURVE, {{x, z}, {x + 30, z + 40}, {x + 60, z}}, layer, 0); break;
            case 4: MakeFence({{x, z}, {x + 30, z}, {x + 60, z + 40}}, 1, layer); break;
            case 5:
                Make(OBJ_RECTANGLE, {{x, z}, {x + 60, z}, {x + 60, z + 50}, {x, z + 50}}, layer, 1);
                break;
            case 6:
                MakeDimensionAside(doc, {x, z + 40}, {x + 60, z + 40}, {x + 30, z + 20}, layer);
                break;
            // Reached only for a remainder of 7.
            default: MakeRailing({{x, z}, {x + 60, z}, {x + 60, z + 50}}, layer); break;
        }
    }
}

}  // namespace scene
