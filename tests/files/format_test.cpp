// The design file format byte for byte: what the writer stores for each
// record, and that a design with every kind of record reads back as the same
// model and is written again as the same bytes.
#include <array>
#include <algorithm>
#include <cmath>
#include <cstring>

#include "files_fixture.h"
#include "files/stream_write.h"
#include "model_compare.h"
#include "model/record_pool.h"

namespace {

// The settings block as a design file stores it: the zoom is always 1.0.
Bytes SettingsAsStored(const DesignSettings* s) {
    // The zoom is changed in a copy, so the design under test keeps its own value. The block
    // follows its own length, 1444, as a long.
    DesignSettings copy = *s;
    Set(&copy, DS_ZOOM, 1.0f);
    return Bytes().L(1444).Raw(copy.bytes, DESIGN_SETTINGS_SIZE);
}

// The bytes the format gives for a design, record by record: layers in
// order, each followed by its objects; a label rides in its dimension's
// record; only top-level groups whose first member is not a dimension are
// bracketed; walls and decks carry their children with attachment records.
class ExpectedFile {
public:
    // Works the file out from the model, without the writer: header, settings, then for each layer
    // its record and its objects, and the end tag 400. It must walk the lists in the order the
    // writer does, since the tests compare the two byte by byte.
    explicit ExpectedFile(const DocumentRecord* d) {
        b_ = FileHeader(10351);
        b_.Add(SettingsAsStored(d->settings));
        for (const LayerRecord* l = d->firstLayer; l; l = l->next) {
            // The name goes out as a fixed block of 256 bytes, so the bytes after its terminator
            // count in the comparison too.
            b_.S(100).Raw(l->name, 256).U8(l->visible).U8(l->working).F(l->floorHeight);
            for (const ObjectRecord* o = l->firstObject; o; o = o->next) Object(o);
        }
        b_.S(400);
    }
    const std::vector<uint8_t>& bytes() const { return b_.v; }

private:
    // The part that objects of every kind share: a header and the points. Hosted children and
    // dimension labels go through it as well, without the tag 200 that Object puts before its own
    // records.
    void Plain(const ObjectRecord* o) {
        EncodeHeader(b_, HeaderOf(o), 10351);
        EncodePoints(b_, PointsOf(o), 10351);
    }
    // Writes the number of children first and then each one behind its tag. The count is written
    // even when it is zero, so a wall without openings still ends in a long of 0.
    void Hosted(const ObjectRecord* host, int tag) {
        uint32_t n = 0;
        for (const ObjectRecord* c = host->firstChild; c; c = c->next) ++n;
        b_.L(n);
        for (const ObjectRecord* c = host->firstChild; c; c = c->next) {
            b_.S(tag);
            Plain(c);
            const OpeningInfo* i = GetOpeningInfo(c);
            OpeningFields f;
            f.kind = i->kind, f.style = i->style;
            // A host vertex is a pointer in the model and can't be stored as one, so the file
            // holds its place in the host's vertex list. A door between the first two vertices of
            // a wall gets 0 and 1.
            f.a = uint32_t(GetVertexIndex(host, i->hostA));
            f.b = uint32_t(GetVertexIndex(host, i->hostB));
            f.fromA = i->centerFromA, f.toB = i->centerToB, f.width = i->width;
            f.height = i->height, f.elevation = i->elevation, f.flag = i->hingeAtFirst;
            f.angle = i->swingAngle, f.side = i->swingSide, f.count1 = i->count1;
            f.count2 = i->count2, f.trim = i->trimWidth;
            EncodeOpening(b_, f);
        }
    }
    // Adds what follows the common part for kinds that keep more: children for walls and decks, a
    // label and three values for dimensions, text and font for texts. An object that is none of
    // these adds nothing.
    void Extension(const ObjectRecord* o) {
        if (o->kind == OBJ_WALL) return Hosted(o, 201);
        if (o->kind == OBJ_DECK) return Hosted(o, 204);
        if (const DimensionLink* link = GetDimensionLink(o)) {
            if (const DimensionLabelLink* label = GetDimensionLabelLink(link->label)) {
                b_.S(300);
                // The label is written here, inside its dimension's record. Object skips label
                // objects for that reason, or each label would be in the file twice.
                Plain(link->label);
                b_.S(label->value0).S(label->value1).U8(label->value2);
                EncodeFont(b_, label->font);
            } else {
                b_.S(301);
            }
            // These three values follow both forms of the record, the one with a label (300) and
            // the one without (301).
            b_.L(link->attributes).L(link->value1).L(link->value2);
            return;
        }
        if (HWND edit = GetTextEditWindow(o)) {
            char text[256] = {};
            // The result does not count the terminator, but the file does: "Cedar deck", a line
            // break of two characters and "second line" make 23 characters, stored with a length
            // of 24. The buffer holds texts of up to 255 characters.
            int n = GetWindowTextA(edit, text, sizeof text);
            b_.L(uint32_t(n + 1)).Raw(text, size_t(n) + 1).L(0);
            // The low two bits of an edit window's style hold its alignment: left is 0, center 1
            // and right 2. The file stores these as 0, 1 and -1.
            LONG align = GetWindowLongA(edit, GWL_STYLE) & 3;
            b_.S(align == ES_CENTER ? 1 : align == ES_RIGHT ? -1 : 0);
            EncodeFont(b_, gDimensionFont);  // a plain window keeps no font
        }
    }
    // Writes an object and then, for a group, its members by calling itself. A group has a record
    // of its own with tag 200, and the bracket tags come after that record, around the members.
    void Object(const ObjectRecord* o) {
        if (o->kind != OBJ_DIMENSION_TEXT) {
            b_.S(200);
            Plain(o);
            Extension(o);
        }
        // The children of walls and decks are already in the file through Hosted, so going on here
        // would write them a second time.
        if (o->kind == OBJ_WALL || o->kind == OBJ_DECK || !o->firstChild) return;
        // A group inside another group has a parent and gets no brackets, which is why nested
        // groups come back as one flat group. A group that starts with a dimension gets none
        // either.
        const bool bracket =
            o->kind == OBJ_GROUP && !o->parent && o->firstChild->kind != OBJ_DIMENSION;
        if (bracket) b_.S(202);
        for (const ObjectRecord* c = o->firstChild; c; c = c->next) Object(c);
        if (bracket) b_.S(203);
    }
    Bytes b_;
};

// Builds the designs that the tests save. BuildEveryKind makes the objects through Shape, which
// fills them by Seed, and ends with FinishAll, so that the model already holds the values a read
// would compute when the two are compared.
class FormatTest : public FilesTest {
protected:
    // Every object of the design that the reader finishes has its texture
    // coordinates computed and its parts built, as the model keeps them after
    // every edit.
    void Finish(ObjectRecord* o) {
        // A group has no shape of its own to compute, so the work goes on to its members, through
        // any depth of groups. The children of a wall or deck are not visited here.
        if (o->kind != OBJ_GROUP) {
            ComputePlanarTextureCoords(o);
            ComputeRowTextureU(o);
            RebuildObjectByKind(o);
        } else {
            for (ObjectRecord* c = o->firstChild; c; c = c->next) Finish(c);
        }
    }
    void FinishAll() {
        for (LayerRecord* l = doc->firstLayer; l; l = l->next) {
            for (ObjectRecord* o = l->firstObject; o; o = o->next) Finish(o);
        }
    }

    // Distinct values in every stored field, so that a field written in the
    // wrong place shows.
    static void Seed(ObjectRecord* o, int seed) {
        // Most values are the seed plus an offset of the field. Seed 3, for instance, gives color1
        // 3, 4, 5, a variant of -3, a size of 5.0 and a textureId of 1003.
        const float f = float(seed);
        o->closed = uint8_t(seed & 1);
        o->color1 = RGB16{uint16_t(seed), uint16_t(seed + 1), uint16_t(seed + 2)};
        o->wallFlags = uint16_t(seed % 2);
        o->reserved[0] = uint16_t(seed + 3);
        o->reserved[1] = uint16_t(seed + 4);
        o->color3 = RGB16{uint16_t(seed + 5), uint16_t(seed + 6), uint16_t(seed + 7)};
        o->size = 2.0f + f;
        // The remainder keeps this within 0 to 6, whatever the seed; style below stays within 800
        // to 803 in the same way.
        o->lineStyle = uint16_t(seed % 7);
        o->variant = int16_t(-seed);
        o->caps = uint8_t(seed & 1);
        // An odd seed gives 1 and an even one -1, so both signs occur among the objects of a
        // design.
        o->facing = seed & 1 ? 1 : -1;
        o->textureId = uint32_t(1000 + seed);
        o->age = 3.0f + f;
        o->style = uint32_t(800 + seed % 4);
        o->texture2Id = uint32_t(2000 + seed);
        o->texture3Id = uint32_t(3000 + seed);
        o->texture2Color = RGB16{uint16_t(seed + 8), uint16_t(seed + 9), uint16_t(seed + 10)};
        o->texture3Color = RGB16{uint16_t(seed + 11), uint16_t(seed + 12), uint16_t(seed + 13)};
        o->params[0] = 96.0f + f;  // walls: a height the reader keeps
        o->params[1] = 16.0f + f;  // walls: a stud spacing the reader keeps
        o->params[2] = 0.25f * f;
        o->params[3] = -f;
        o->paramFlags[0] = uint32_t(seed & 1);
        o->paramFlags[1] = uint32_t(seed * 7);
        int k = 0;
        for (VertexRecord* v = o->firstVertex; v; v = v->next, ++k) {
            // Steps by one half for each vertex, so that neighboring vertices of an object differ:
            // with seed 3 the four vertices of a shape get 3.0, 3.5, 4.0 and 4.5.
            const float g = f + 0.5f * float(k);
            // A fence gets one gate, at its second vertex. The other vertices, and those of the
            // other kinds, have the plain kind 1.
            v->kind = k == 1 && o->kind == OBJ_FENCE ? VERTEX_GATE : 1;
            v->selected = uint8_t((seed + k) & 1);
            v->locked = uint8_t(k == 2);
            v->position[1] = -g;
            for (int i = 0; i < 3; ++i) {
                v->inTangent[i] = g + float(i);
                v->outTangent[i] = -g - float(i);
                v->crossTangent[i] = 0.125f * float(i + k);
            }
            // The bases 1000, 1100 and 1200 lie far enough apart for the seeds in use. With seeds
            // up to 29 and four vertices the ids here end at 1132, below the first back texture.
            v->frontTextureId = uint32_t(1100 + seed + k);
            v->backTextureId = uint32_t(1200 + seed + k);
            v->frontColor = RGB16{uint16_t(k), uint16_t(seed), 7};
            v->backColor = RGB16{9, uint16_t(k), uint16_t(seed)};
            v->sideFlags = uint32_t(k % 8);  // decks: 2 on one side, which 10351 keeps as it is
            v->reserved[0] = uint32_t(40 + k);
            v->reserved[1] = uint32_t(50 + k);
            v->railHeight = 36.0f + float(k);
            v->stepValues[0] = 60.0f + float(k);
            v->stepValues[1] = 24.0f + float(k);
        }
    }

    ObjectRecord* Shape(int16_t kind, LayerRecord* layer, int seed) {
        // Each shape is 100 by 80 and starts 10 further right for each seed, so no two shapes of a
        // design have the same points: seed 3 spans 30 to 130.
        const float x = float(seed) * 10.0f;
        ObjectRecord* o =
            Make(kind, {{x, 0}, {x + 100, 0}, {x + 100, 80}, {x, 80}}, layer, kind == OBJ_DECK);
        Seed(o, seed);
        o->kind = kind;
        return o;
    }

    // One object of every kind that a design stores, on the first floor and
    // on the plan view layer of the first floor.
    void BuildEveryKind() {
        LayerRecord* floor = Floor(0);
        // Counts up with every shape, so each object has its own seed. The 24 kinds in the list
        // take 1 to 24, the wall 25 and the deck 26.
        int seed = 1;
        for (int16_t kind :
             {OBJ_RECTANGLE,   OBJ_ELLIPSE,      OBJ_POLYGON,      OBJ_ARC,      OBJ_LINE,
              OBJ_REGION,      OBJ_CURVE,        OBJ_FLOORING,     OBJ_ROOF,     OBJ_MODEL,
              OBJ_DASHED_AREA, OBJ_PATHWAY,      OBJ_EDGING,       OBJ_FENCE,    OBJ_FILL,
              OBJ_PLANT,       OBJ_CAD_SHAPE,    OBJ_TOPOGRAPHY,   OBJ_MODEL_2D, OBJ_STAIRS,
              OBJ_RAILING,     OBJ_FLOOR_CUTOUT, OBJ_GROUND_COVER, OBJ_PICTURE}) {
            Shape(kind, floor, seed++);
        }
        ObjectRecord* wall = Shape(OBJ_WALL, floor, seed++);
        Host(wall, OBJ_DOOR, 0, 1);
        Host(wall, OBJ_WINDOW, 2, 3);
        ObjectRecord* deck = Shape(OBJ_DECK, floor, seed++);
        // The steps sit on the side from the last vertex back to the first, so their stored
        // indexes run 3, 0 and not upward.
        Host(deck, OBJ_DECK_STEPS, 3, 0);
        // A group of two shapes.
        ObjectRecord* a = Shape(OBJ_RECTANGLE, floor, seed++);
        ObjectRecord* b = Shape(OBJ_LINE, floor, seed++);
        // New shapes come selected, so the selection is cleared first; otherwise the group would
        // take in every object made so far.
        SelectOnLayers(doc->firstLayer, SELECT_OFF, false);
        SelectDesignObject(a, SELECT_ON, false);
        SelectDesignObject(b, SELECT_ON, false);
        ASSERT_TRUE(GroupSelectedObjects(doc->firstLayer));
        // Grouping leaves the new group in gCurrentGroup. It is cleared here before more objects
        // are made.
        gCurrentGroup = nullptr;
        // Annotations on the plan view layer: a dimension with its label, a
        // dimension without one, and a right-aligned text.
        LayerRecord* view = NewLayer(LAYER_TOP_FIRST_FLOOR, 1, 0, nullptr);
        // The view becomes the fourth layer, after the three floors that the design starts with.
        AppendLayer(view);
        ASSERT_NE(CreateDimensionObject(0, 0, 300, 0, 150, 40, view), nullptr);
        gCurrentGroup = nullptr;
        ObjectRecord* bare = Shape(105, view, seed++);
        // The zeroed memory leaves the label null, so this dimension is stored with tag 301. The
        // three values set next still have to come back.
        auto* link = static_cast<DimensionLink*>(std::calloc(1, sizeof(DimensionLink)));
        link->attributes = 0x000C0010;
        link->value1 = 0x40490FDB;  // the bits of a float
        link->value2 = 7;
        bare->kindData = link;
        HWND edit =
            CreateTextEdit(WS_CHILD | ES_MULTILINE | ES_RIGHT, 20, 20, 120, 40, gPlanWindow);
        ASSERT_NE(edit, nullptr);
        SetWindowTextA(edit, "Cedar deck\r\nsecond line");
        RECT r = {20, 20, 140, 60};
        ASSERT_NE(CreateTextObject(&r, edit, view), nullptr);
        // Moves the layer fields away from what a new design has: another height than 96, and the
        // third floor as the working layer in place of the first. The flags and doc->workingLayer
        // have to be changed together.
        Floor(1)->floorHeight = 108.0f;
        Floor(2)->working = 1;
        Floor(0)->working = 0;
        doc->workingLayer = Floor(2);
        // Has to come last, when every object is in its layer and the group exists, because it
        // works through the lists of the layers.
        FinishAll();
    }
};

// Lays out one small design by hand, record after record, so a change in the order of the records
// shows without the help of ExpectedFile.
TEST_F(FormatTest, WallWithDoorIsStoredAsTheFormatLaysItOut) {
    ObjectRecord* wall = Make(OBJ_WALL, {{0, 0}, {200, 0}}, Floor(0));
    wall->size = 4.0f;
    wall->params[0] = 96.0f;
    wall->params[1] = 16.0f;
    ObjectRecord* door = Host(wall, OBJ_DOOR, 0, 1);
    // Any zoom but 1.0 will do here: the file must hold 1.0 while the open design stays at 2.0.
    Set(doc->settings, DS_ZOOM, 2.0f);

    Bytes want = FileHeader(10351);
    want.Add(SettingsAsStored(doc->settings));
    want.Add(LayerRecordBytes("First Floor", 1, 1, 96.0f));
    want.S(200);
    EncodeHeader(want, HeaderOf(wall), 10351);
    EncodePoints(want, PointsOf(wall), 10351);
    // One child, then its tag. The door's record must follow the wall's points directly, before
    // the next layer starts.
    want.L(1).S(201);
    EncodeHeader(want, HeaderOf(door), 10351);
    EncodePoints(want, PointsOf(door), 10351);
    OpeningFields o;
    // The door's center lies 50 from the first vertex and 150 from the second, which together make
    // the wall's length of 200.
    o.kind = 16, o.style = 501, o.a = 0, o.b = 1, o.fromA = 50, o.toB = 150, o.width = 20;
    o.height = 40, o.flag = 1, o.angle = 0.5f, o.side = 4, o.count1 = 1, o.trim = 3;
    EncodeOpening(want, o);
    // Layers without objects are stored as well, so the two empty floors follow with just their
    // own records.
    want.Add(LayerRecordBytes("Second Floor", 1, 0, 96.0f));
    want.Add(LayerRecordBytes("Third Floor", 1, 0, 96.0f));
    want.S(400);

    std::vector<uint8_t> got = Saved();
    // The sizes are checked first, so that the loop cannot run past the end of the expected bytes.
    // Comparing byte by byte names the first offset that differs.
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) ASSERT_EQ(got[i], want.v[i]) << "byte " << i;
    // The header and the settings length, spelled out.
    const std::vector<uint8_t> head = {0x00, 0x00, 0x28, 0x6F, 0x00, 0x02, 0x00, 0x00, 0x05, 0xA4};
    // Numbers are stored high byte first: 0x286F is 10351, the version, and 0x05A4 is 1444. These
    // bytes are literals, so they also check the helpers that built the expected file.
    EXPECT_TRUE(std::equal(head.begin(), head.end(), got.begin()));
    // The open design keeps its zoom.
    EXPECT_EQ(GetStored(doc->settings, DS_ZOOM), 2.0f);
}

TEST_F(FormatTest, EveryKindIsStoredAsTheFormatGivesAndReadsBackTheSame) {
    BuildEveryKind();
    std::vector<uint8_t> first = Saved("every.VQR");
    const std::vector<uint8_t> want = ExpectedFile(doc).bytes();
    ASSERT_EQ(first.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) ASSERT_EQ(first[i], want[i]) << "byte " << i;
    // The saved design is kept beside a new one that takes the read. Both must exist until
    // ExpectSameDesign has compared them.
    DocumentRecord* original = doc;
    doc = NewDocument();
    ASSERT_TRUE(DesignFileRead(Path("every.VQR").c_str()));
    EXPECT_TRUE(boxes.empty());
    ExpectSameDesign(original, doc);
    EXPECT_EQ(doc->workingLayer, Floor(2));
    // Saving what was read must give the first file again, so nothing is lost or changed in a
    // round trip, not even a field that the model comparison leaves out.
    std::vector<uint8_t> second = Saved("again.VQR");
    EXPECT_EQ(first, second);
    // The old design is the current one while it is freed. Afterwards gCurrentDocument goes back
    // to the design that was read, so it does not point at freed memory.
    gCurrentDocument = original;
    FreeDocumentRecord(original);
    gCurrentDocument = doc;
}

// A design several times the stream's read-ahead block reads back the same:
// also the vertices whose records cross the end of a block, and every field
// of a vertex, each with a value of its own.
TEST_F(FormatTest, ADesignLargerThanTheReadBlockReadsBackTheSame) {
    for (int i = 0; i < 400; ++i) {
        ObjectRecord* o = Make(OBJ_CURVE, {{0, 0}, {10, 5}, {20, 0}}, Floor(i % 3));
        int k = 0;
        for (VertexRecord* v = o->firstVertex; v; v = v->next, ++k) {
            // There are three vertices to an object and seven numbers between objects, so each
            // vertex has its own base value: vertex 2 of object 1 gets 9, and object 2 starts at
            // 14.
            const float f = float(i * 7 + k);
            for (int c = 0; c < 3; ++c) {
                v->inTangent[c] = f + 0.125f * float(c);
                v->position[c] = f + 0.25f * float(c);
                v->outTangent[c] = -f - 0.5f * float(c);
                v->crossTangent[c] = f * 0.5f + float(c);
            }
            v->kind = uint16_t(1 + k);
            v->locked = uint8_t(k & 1);
            v->frontTextureId = uint32_t(100 + i);
            v->backTextureId = uint32_t(200 + k);
            v->frontColor = RGB16{uint16_t(i), uint16_t(k), 0x1234};
            v->backColor = RGB16{0x4321, uint16_t(k), uint16_t(i)};
            v->sideFlags = uint32_t(i ^ k);
            v->reserved[0] = uint32_t(i + 1);
            v->reserved[1] = uint32_t(k + 2);
            v->railHeight = f + 36.0f;
            v->stepValues[0] = f + 1.5f;
            v->stepValues[1] = f + 2.5f;
        }
        // What the read works out again from the vertices.
        RecomputeObjectBounds(o);
        ComputePlanarTextureCoords(o);
        ComputeRowTextureU(o);
    }
    // Two blocks of 64 KB are 131072 bytes. If the file were smaller, the test would pass without
    // the reader crossing the end of a block often enough.
    ASSERT_GT(Saved("large.VQR").size(), 2u * 64u * 1024u);
    DocumentRecord* original = doc;
    doc = NewDocument();
    ASSERT_TRUE(DesignFileRead(Path("large.VQR").c_str()));
    ExpectSameDesign(original, doc);
    gCurrentDocument = original;
    FreeDocumentRecord(original);
    gCurrentDocument = doc;
}

// The vertices of an object are read a run at a time: a vertex that stops
// the read in the middle of a long list (a position that is no number) takes
// the object with it, and leaves in the window's pool exactly the vertices of
// the objects read, none of the run that it left unread.
TEST_F(FormatTest, AReadStoppedInALongVertexListKeepsNoVertexItDidNotRead) {
    // A value that no other coordinate here has, as the others stay below 225, so its bytes can be
    // searched for in the file.
    constexpr float kMarked = 12345.678f;
    for (int k = 0; k < 3; ++k) {
        ObjectRecord* line = Make(OBJ_CURVE, {{0, 0}, {10, 5}}, Floor(0));
        for (int i = 0; i < 75; ++i) {
            const float x = k == 1 && i == 37 ? kMarked : float(i);
            // The temporary array lives until the end of this statement, so its data is valid
            // during the call, but no pointer to it may be kept.
            AppendPointVertices(line, std::array<float, 3>{x, 0.0f, float(i * k)}.data(), 1, 0);
        }
        RecomputeObjectBounds(line);
    }
    std::vector<uint8_t> bytes = Saved("long.VQR");
    uint32_t marked;
    std::memcpy(&marked, &kMarked, sizeof marked);
    // Floats are stored high byte first, so the pattern is put together by shifts and does not
    // depend on the byte order of the machine.
    const uint8_t pattern[4] = {uint8_t(marked >> 24), uint8_t(marked >> 16), uint8_t(marked >> 8),
                                uint8_t(marked)};
    auto at = std::search(bytes.begin(), bytes.end(), std::begin(pattern), std::end(pattern));
    ASSERT_NE(at, bytes.end());
    // 0x7FC00000 is a float that is not a number. It replaces four bytes with four, so everything
    // else in the file stays where it was.
    const uint8_t noNumber[4] = {0x7F, 0xC0, 0x00, 0x00};
    std::copy(std::begin(noNumber), std::end(noNumber), at);
    WriteBytes(Path("stopped.VQR"), bytes);
    // The result is left unchecked on purpose of the counts below: what matters is which vertices
    // the design and its pool hold afterwards.
    DesignFileRead(Path("stopped.VQR").c_str());
    size_t held = 0;
    for (LayerRecord* l = doc->firstLayer; l; l = l->next) {
        for (const ObjectRecord* o = l->firstObject; o; o = o->next) held += CountVertexChain(o);
    }
    // Each line has 2 + 75 = 77 vertices. The first line is complete; the bad position is vertex
    // 39 of the second, counted from 0, so that line is dropped and the third is not reached.
    EXPECT_EQ(held, 77u) << "the read stops in the second line";
    EXPECT_EQ(GetRecordPoolCounts(doc->pool).vertices, held);
}

// A design read into a window is made in a pool of its own, which the window
// takes with it, and the design it replaces goes whole with the old pool,
// whose memory the next read takes back.
TEST_F(FormatTest, AReadMakesItsRecordsInTheWindowsPoolAndTakesBackTheOldOnes) {
    BuildEveryKind();
    for (int i = 0; i < 300; ++i) Make(OBJ_CURVE, {{0, 0}, {10, 5}, {20, float(i)}}, Floor(0));
    Saved("pool.VQR");
    std::vector<size_t> blocks;
    size_t objects = 0;
    for (int read = 0; read < 4; ++read) {
        // Both old pointers are kept for comparison alone. The read frees what they point to, so
        // they must not be followed after it.
        const RecordPool* before = doc->pool;
        const ObjectRecord* old = Floor(0)->firstObject;
        ASSERT_TRUE(DesignFileRead(Path("pool.VQR").c_str()));
        EXPECT_NE(doc->pool, before) << "read " << read << ": the design came in a pool of its own";
        EXPECT_EQ(RecordPoolOf(Floor(0)->firstObject), doc->pool) << "read " << read;
        EXPECT_NE(Floor(0)->firstObject, old) << "read " << read;
        const RecordPoolCounts counts = GetRecordPoolCounts(doc->pool);
        // The first read has no earlier count to compare with. From the second on, each must make
        // the same number of objects.
        if (read > 0) {
            EXPECT_EQ(counts.objects, objects) << "read " << read;
        }
        objects = counts.objects;
        blocks.push_back(counts.blocks);
    }
    EXPECT_GT(objects, 300u);
    // The first read is left out, since it replaces the design built by hand. After that the
    // number of blocks must stay level; growth would mean that memory of replaced designs is not
    // used again.
    EXPECT_EQ(blocks[2], blocks[1]);
    EXPECT_EQ(blocks[3], blocks[1]);
}

TEST_F(FormatTest, RecordsFollowEachOtherAsTheFormatOrdersThem) {
    BuildEveryKind();
    std::vector<uint8_t> bytes = Saved();
    std::vector<int> tags = RecordTags(bytes);
    // The group is bracketed; the dimension's group is not; its label rides
    // in the dimension's record (300), the bare dimension says 301.
    auto find = [&](int tag) { return std::count(tags.begin(), tags.end(), tag); };
    EXPECT_EQ(find(202), 1);
    EXPECT_EQ(find(203), 1);
    // One for the door and one for the window; the deck's steps have tag 204 instead. The four
    // layer records are the three floors and the plan view.
    EXPECT_EQ(find(201), 2);
    EXPECT_EQ(find(204), 1);
    EXPECT_EQ(find(300), 1);
    EXPECT_EQ(find(301), 1);
    EXPECT_EQ(find(100), 4);
    EXPECT_EQ(tags.back(), 400);
}

TEST_F(FormatTest, WriterLeavesTheModelAsItWas) {
    ObjectRecord* wall = Make(OBJ_WALL, {{0, 0}, {200, 0}, {200, 100}}, Floor(0));
    wall->params[0] = 96.0f;
    ObjectRecord* door = Host(wall, OBJ_DOOR, 1, 2);
    ObjectRecord* stray = Make(OBJ_LINE, {{5, 5}, {6, 6}}, Floor(0));
    OpeningInfo* info = GetOpeningInfo(door);
    info->hostA = stray->firstVertex;  // a host vertex that is not in the wall
    VertexRecord* hostB = info->hostB;
    Set(doc->settings, DS_ZOOM, 0.75f);
    Set(doc->settings, DS_MODIFIED, 1);
    std::vector<uint8_t> bytes = Saved();
    EXPECT_EQ(info->hostA, stray->firstVertex);
    EXPECT_EQ(info->hostB, hostB);
    EXPECT_EQ(GetStored(doc->settings, DS_ZOOM), 0.75f);
    EXPECT_EQ(Get(doc->settings, DS_MODIFIED), 0u);  // a successful save clears it
    // The stray host is stored as index 0, the real one as its index.
    size_t image = FindOpeningImage(bytes, 16);
    // The search gives 0 when it finds nothing. That can't be a real position, because the file
    // starts with its header.
    ASSERT_NE(image, 0u);
    // The opening's block is read low byte first, unlike the tags and lengths around it. Bytes 4
    // to 7 hold the index of hostA, bytes 8 to 11 that of hostB.
    EXPECT_EQ(LE32At(bytes, image + 4), 0u);
    EXPECT_EQ(LE32At(bytes, image + 8), 2u);
    for (size_t i = 32; i < 44; ++i) EXPECT_EQ(bytes[image + i], 0) << i;
}

TEST_F(FormatTest, HostedChildrenComeBackOnTheirVertices) {
    ObjectRecord* wall = Make(OBJ_WALL, {{0, 0}, {200, 0}, {200, 100}}, Floor(0));
    wall->params[0] = 96.0f;
    Host(wall, OBJ_WINDOW, 1, 2);
    ASSERT_TRUE(DesignFileWrite(Path("w.VQR").c_str()));
    ASSERT_TRUE(DesignFileRead(Path("w.VQR").c_str()));
    // The read replaces the whole design, so the pointers from before it are stale and everything
    // is looked up again from the floor.
    ObjectRecord* read = Floor(0)->firstObject;
    ASSERT_NE(read, nullptr);
    ASSERT_EQ(CountChildren(read), 1u);
    ObjectRecord* window = read->firstChild;
    EXPECT_EQ(window->parent, read);
    OpeningInfo* info = GetOpeningInfo(window);
    ASSERT_NE(info, nullptr);
    // The stored indexes 1 and 2 must have become pointers to vertices of the new wall, not of the
    // one that was saved.
    EXPECT_EQ(info->hostA, GetVertexAt(read, 1));
    EXPECT_EQ(info->hostB, GetVertexAt(read, 2));
    EXPECT_EQ(info->elevation, 12.0f);
}

TEST_F(FormatTest, TextComesBackWithItsAlignment) {
    struct Case {
        LONG style;
        int16_t stored;
    } cases[] = {{ES_RIGHT, -1}, {ES_CENTER, 1}, {ES_LEFT, 0}};
    for (const Case& c : cases) {
        HWND edit = CreateTextEdit(WS_CHILD | ES_MULTILINE | c.style, 0, 0, 80, 20, gPlanWindow);
        SetWindowTextA(edit, "Patio");  // an empty text is re-created left-aligned
        RECT r = {0, 0, 80, 20};
        CreateTextObject(&r, edit, Floor(0));
    }
    ASSERT_TRUE(DesignFileWrite(Path("t.VQR").c_str()));
    ASSERT_TRUE(DesignFileRead(Path("t.VQR").c_str()));
    ObjectRecord* o = Floor(0)->firstObject;
    // Walks the objects and the cases side by side, which works because the texts come back in the
    // order they were made.
    for (const Case& c : cases) {
        ASSERT_NE(o, nullptr);
        HWND edit = GetTextEditWindow(o);
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(GetWindowLongA(edit, GWL_STYLE) & 3, c.style);
        EXPECT_FALSE(IsWindowEnabled(edit));
        o = o->next;
    }
}

TEST_F(FormatTest, ATextWithoutItsWindowOrADimensionWithoutItsRecordStaysInStep) {
    ObjectRecord* text = Make(OBJ_TEXT, {{0, 0}, {50, 0}, {50, 20}, {0, 20}}, Floor(0), 1);
    ObjectRecord* dimension = Make(OBJ_DIMENSION, {{0, 40}, {90, 40}}, Floor(0));
    // This line shows whether the reader kept its place: if the two records before it were a byte
    // too long or too short, it would not come back as a line.
    Make(OBJ_LINE, {{0, 80}, {10, 80}}, Floor(0));
    ASSERT_EQ(GetTextEditWindow(text), nullptr);
    ASSERT_EQ(GetDimensionLink(dimension), nullptr);
    ASSERT_TRUE(DesignFileWrite(Path("bare.VQR").c_str()));
    ASSERT_TRUE(DesignFileRead(Path("bare.VQR").c_str()));
    EXPECT_TRUE(boxes.empty());
    std::vector<int> kinds;
    for (ObjectRecord* o = Floor(0)->firstObject; o; o = o->next) kinds.push_back(o->kind);
    EXPECT_EQ(kinds, (std::vector<int>{OBJ_TEXT, OBJ_DIMENSION, OBJ_LINE}));
    HWND edit = GetTextEditWindow(Floor(0)->firstObject);
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(GetWindowTextLengthA(edit), 0);
    const DimensionLink* link = GetDimensionLink(Floor(0)->firstObject->next);
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->label, nullptr);
}

TEST_F(FormatTest, DimensionWithItsLabelIsGroupedAgainWithoutAnEmptyGroup) {
    ASSERT_NE(CreateDimensionObject(0, 0, 300, 0, 150, 40, Floor(0)), nullptr);
    gCurrentGroup = nullptr;
    // The second round saves what the first one read, so a group that a read adds or leaves empty
    // would show in the count.
    for (int cycle = 0; cycle < 2; ++cycle) {
        ASSERT_TRUE(DesignFileWrite(Path("d.VQR").c_str()));
        ASSERT_TRUE(DesignFileRead(Path("d.VQR").c_str()));
        ASSERT_EQ(CountObjects(Floor(0)), 1u) << "cycle " << cycle;
        ObjectRecord* group = Floor(0)->firstObject;
        EXPECT_EQ(group->kind, OBJ_GROUP);
        ASSERT_EQ(CountChildren(group), 2u);
        ObjectRecord* dimension = group->firstChild;
        EXPECT_EQ(dimension->kind, OBJ_DIMENSION);
        ObjectRecord* label = GetDimensionLink(dimension)->label;
        EXPECT_EQ(label, dimension->next);
        EXPECT_EQ(GetDimensionLabelLink(label)->dimension, dimension);
    }
}

TEST_F(FormatTest, NestedGroupsComeBackFlatWithoutEmptyGroups) {
    ObjectRecord* a = Make(OBJ_RECTANGLE, {{0, 0}, {10, 10}}, Floor(0));
    ObjectRecord* b = Make(OBJ_LINE, {{20, 0}, {30, 0}}, Floor(0));
    ObjectRecord* c = Make(OBJ_LINE, {{40, 0}, {50, 0}}, Floor(0));
    SelectOnLayers(doc->firstLayer, SELECT_OFF, false);
    SelectDesignObject(b, SELECT_ON, false);
    SelectDesignObject(c, SELECT_ON, false);
    ASSERT_TRUE(GroupSelectedObjects(doc->firstLayer));
    ObjectRecord* inner = gCurrentGroup;
    gCurrentGroup = nullptr;
    // Only the rectangle is added here, as the inner group is still selected from its making. The
    // assertion on its parent below confirms that it went into the outer group.
    SelectDesignObject(a, SELECT_ON, false);
    ASSERT_TRUE(GroupSelectedObjects(doc->firstLayer));
    gCurrentGroup = nullptr;
    ASSERT_EQ(inner->parent, Floor(0)->firstObject);
    for (int cycle = 0; cycle < 2; ++cycle) {
        ASSERT_TRUE(DesignFileWrite(Path("g.VQR").c_str()));
        ASSERT_TRUE(DesignFileRead(Path("g.VQR").c_str()));
        ASSERT_EQ(CountObjects(Floor(0)), 1u);
        ObjectRecord* outer = Floor(0)->firstObject;
        ASSERT_EQ(outer->kind, OBJ_GROUP);
        std::vector<int> kinds;
        for (ObjectRecord* m = outer->firstChild; m; m = m->next) {
            kinds.push_back(m->kind);
            EXPECT_EQ(m->parent, outer);
        }
        EXPECT_EQ(kinds, (std::vector<int>{OBJ_RECTANGLE, OBJ_LINE, OBJ_LINE})) << cycle;
    }
}

TEST_F(FormatTest, ADimensionGroupedWithOtherObjectsKeepsItsLabelInTheGroup) {
    GroupRectangleWithDimension();
    std::vector<uint8_t> previous;
    for (int cycle = 0; cycle < 3; ++cycle) {
        std::vector<uint8_t> bytes = Saved("dg.VQR");
        // The first file still holds the pair as a nested group and the second holds it flat, so
        // the two may differ. From the third on, each file must equal the one before.
        if (cycle == 2) {
            EXPECT_EQ(bytes, previous);  // stable once the pair is flat
        }
        previous = bytes;
        ASSERT_TRUE(DesignFileRead(Path("dg.VQR").c_str()));
        ASSERT_EQ(CountObjects(Floor(0)), 1u) << cycle;
        ObjectRecord* group = Floor(0)->firstObject;
        ASSERT_EQ(group->kind, OBJ_GROUP);
        std::vector<int> kinds;
        for (ObjectRecord* m = group->firstChild; m; m = m->next) {
            kinds.push_back(m->kind);
            EXPECT_EQ(m->parent, group);
            EXPECT_EQ(m->layer, Floor(0));
        }
        // The inner pair comes back flat, as every nested group does.
        ASSERT_EQ(kinds, (std::vector<int>{OBJ_RECTANGLE, OBJ_DIMENSION, OBJ_DIMENSION_TEXT}))
            << cycle;
        ObjectRecord* dimension = group->firstChild->next;
        ObjectRecord* label = GetDimensionLink(dimension)->label;
        EXPECT_EQ(label, dimension->next);
        EXPECT_EQ(GetDimensionLabelLink(label)->dimension, dimension);
    }
}

TEST_F(FormatTest, TheScrapCarriesTheSelectionAndEndsWhereItsBlockEnds) {
    Make(OBJ_RECTANGLE, {{0, 0}, {10, 10}}, Floor(0));
    ObjectRecord* line = Make(OBJ_LINE, {{20, 0}, {30, 0}}, Floor(0));
    // Objects from Make are selected, so the line has to be deselected to stay out of the scrap.
    // The rectangle and the wall go in.
    SelectDesignObject(line, SELECT_OFF, false);
    ObjectRecord* wall = Make(OBJ_WALL, {{0, 50}, {200, 50}}, Floor(0));
    wall->params[0] = 96.0f;
    Host(wall, OBJ_DOOR, 0, 1);
    FreePrivateScrap();
    ResetStreamState();
    gUsePrivateScrap = 1;
    ASSERT_TRUE(WriteDesignBody());
    // A copy of the full block, kept to check the tags and to work out the shortened sizes. The
    // reads below use gPrivateScrap itself.
    const std::vector<uint8_t> scrap(gPrivateScrap, gPrivateScrap + gPrivateScrapSize);
    EXPECT_EQ(BE16At(scrap, 0), 200);  // no layer records
    EXPECT_EQ(BE16At(scrap, scrap.size() - 2), 400);
    struct Case {
        size_t size;
        std::vector<int> kinds;
    } cases[] = {
        {scrap.size(), {OBJ_RECTANGLE, OBJ_WALL}},
        {scrap.size() - 2, {OBJ_RECTANGLE, OBJ_WALL}},  // its end reads as the end tag
        {scrap.size() - 30, {OBJ_RECTANGLE}},           // cut inside the door
    };
    for (const Case& c : cases) {
        // A scrap names no layer, so its objects go to the working layer. A fresh layer for each
        // case keeps them apart from the originals.
        LayerRecord* floor = NewLayer("Scratch", 1, 1, nullptr);
        doc->workingLayer = floor;
        gPrivateScrapSize = int32_t(c.size);
        // Each case reads the same block again from its start, so the mark goes back to 0 and the
        // stream state is reset with it.
        gPrivateScrapMark = 0;
        gReadVersion = FILE_VERSION_10351;  // a scrap has no header of its own
        ResetStreamState();
        EXPECT_TRUE(ReadDesignBody()) << c.size;
        std::vector<int> kinds;
        for (ObjectRecord* o = floor->firstObject; o; o = o->next) {
            kinds.push_back(o->kind);
            EXPECT_EQ(o->layer, floor);
        }
        // With the last 30 bytes gone the door is incomplete, and the wall that holds it is
        // dropped whole. The rectangle before it stays, and the read still reports success.
        EXPECT_EQ(kinds, c.kinds) << c.size;
        if (kinds.size() == 2) {
            EXPECT_EQ(CountChildren(floor->firstObject->next), 1u);
        }
        // The working layer has to move back before the scratch layer is deleted, or doc would
        // point at a freed layer.
        doc->workingLayer = Floor(0);
        DeleteLayer(floor);
    }
    // The size was shortened for the last case, so it is set back to the full block before that is
    // freed. These are globals, and the switch must be off again for whatever runs next.
    gPrivateScrapSize = int32_t(scrap.size());
    gUsePrivateScrap = 0;
    FreePrivateScrap();
    ResetStreamState();
}

TEST_F(FormatTest, LayersComeBackVisibleAndTheOldPlanLayerNameIsRenamed) {
    Floor(1)->visible = 0;
    LayerRecord* top = NewLayer("X_TOP", 1, 0, nullptr);
    AppendLayer(top);
    ASSERT_TRUE(DesignFileWrite(Path("l.VQR").c_str()));
    ASSERT_TRUE(DesignFileRead(Path("l.VQR").c_str()));
    EXPECT_EQ(Floor(1)->visible, 1);
    // The layer added above is the fourth, after the three floors, and has the index 3.
    EXPECT_STREQ(Floor(3)->name, LAYER_TOP_FIRST_FLOOR);
}

}  // namespace
