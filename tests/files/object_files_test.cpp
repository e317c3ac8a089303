// Object files byte for byte: what an import makes of a file built by hand
// (units, kinds, colours, groups, the stored extensions it passes over) and
// what an export writes for a selection; damaged and hostile files.
#include <array>
#include <cstdlib>
#include <filesystem>
#include <limits>

#include "files/object_files.h"
#include "files/stream_write.h"
#include "files_fixture.h"
#include "fixtures.h"
#include "model_compare.h"

namespace {

// Builds object files byte by byte, imports them into a test design and checks the objects,
// message boxes and counts that result; for export it compares the written file with bytes
// computed from the same design by separate code. Imported coordinates are divided by three, and
// exported ones multiplied by three. ObjectRecordBytes supplies the records, the fixture's Import
// writes them to disk and runs the reader, and FloorObjects and Members turn the linked chains
// into vectors. Tests that import several files into one design empty the floor between rounds
// where they count objects.
constexpr const char* kDamagedObjectFile =
    "This file has been damaged, or was not created by this Varko! Joinwick.";

// An object record of an object file: the tag, the header and the vertices
// at the given (x, elevation, depth) points, in object-file units.
Bytes ObjectRecordBytes(int16_t kind, std::initializer_list<std::array<float, 3>> points,
                        uint8_t closed = 0, RGB16 color1 = RGB16_UNSET,
                        RGB16 color3 = RGB16_BLACK) {
    HeaderFields h;
    h.kind = kind;
    h.closed = closed;
    h.color1 = color1;
    h.color3 = color3;
    // The count follows from the points given, so this helper cannot make a record whose count is
    // wrong; withCount below does that.
    h.count = uint32_t(points.size());
    std::vector<VertexFields> vs;
    for (const auto& p : points) {
        VertexFields v;
        std::copy(p.begin(), p.end(), v.pos);
        // For a point at x = 300 this stores 150, which an import brings down to 50.
        v.out[0] = p[0] / 2;  // tangents are object-file units too
        vs.push_back(v);
    }
    Bytes b;
    b.S(200);
    EncodeObjectFileHeader(b, h);
    EncodeObjectFilePoints(b, vs);
    return b;
}

// The bytes the export gives for the current design: every layer's record,
// each followed by its selected objects; kinds 15, 29 and 31 as 8 (closed)
// or 9 (open); the first vertex's front and back colours as the third and
// first colours; coordinates times 3; walls carry their children, every
// other object is followed by its own; top-level groups bracketed unless
// their first member is a dimension.
class ExpectedObjectFile {
public:
    // Selection is tested on top-level objects alone; what belongs to a selected object is written
    // without asking. A layer with nothing selected still gets its record.
    explicit ExpectedObjectFile(const DocumentRecord* d) {
        b_ = Bytes().L(10000).S(2).L(0);
        for (const LayerRecord* l = d->firstLayer; l; l = l->next) {
            b_.S(100).Raw(l->name, 256).U8(l->visible).U8(l->working).F(l->floorHeight);
            for (const ObjectRecord* o = l->firstObject; o; o = o->next) {
                if (IsObjectSelected(o)) Object(o);
            }
        }
        b_.S(400);
    }
    const std::vector<uint8_t>& bytes() const { return b_.v; }

private:
    // Shared by free objects, wall children and dimension labels; the tag before and the extension
    // after are the caller's to write.
    void Plain(const ObjectRecord* o) {
        HeaderFields h = HeaderOf(o);
        if (o->kind == OBJ_MODEL || o->kind == OBJ_CAD_SHAPE || o->kind == OBJ_MODEL_2D)
            h.kind = o->closed ? 8 : 9;
        // An object without vertices, such as a group made without points, keeps the colours of
        // its header.
        if (o->firstVertex) {
            h.color3 = o->firstVertex->frontColor;
            h.color1 = o->firstVertex->backColor;
        }
        EncodeObjectFileHeader(b_, h);
        // The scaling works on a copy of the points, so the design itself stays as it is; a
        // position of 100 becomes 300.
        std::vector<VertexFields> vs = PointsOf(o);
        for (VertexFields& v : vs) {
            for (float* a : {v.in, v.pos, v.out, v.cross})
                for (int i = 0; i < 3; ++i) a[i] *= 3.0f;
        }
        EncodeObjectFilePoints(b_, vs);
    }
    void Object(const ObjectRecord* o) {
        // A label is already written inside its dimension's extension, so a record of its own
        // would store it twice.
        if (o->kind != OBJ_DIMENSION_TEXT) {
            b_.S(200);
            Plain(o);
            Extension(o);
        }
        // A wall's children went out in its extension under tag 201. Those of a deck, by contrast,
        // follow it as records of their own with tag 200.
        if (o->kind == OBJ_WALL || !o->firstChild) return;
        // A nested group gets no bracket of its own, so its members run on after it inside the
        // outer one's.
        const bool bracket =
            o->kind == OBJ_GROUP && !o->parent && o->firstChild->kind != OBJ_DIMENSION;
        if (bracket) b_.S(202);
        for (const ObjectRecord* c = o->firstChild; c; c = c->next) Object(c);
        if (bracket) b_.S(203);
    }
    // Covers walls and dimensions; the designs compared must hold no selected text, whose
    // extension it does not write.
    void Extension(const ObjectRecord* o) {
        if (o->kind == OBJ_WALL) {
            uint32_t n = 0;
            for (const ObjectRecord* c = o->firstChild; c; c = c->next) ++n;
            b_.L(n);
            for (const ObjectRecord* c = o->firstChild; c; c = c->next) {
                b_.S(201);
                Plain(c);
                const OpeningInfo* i = GetOpeningInfo(c);
                OpeningFields f;
                f.kind = i->kind, f.style = i->style;
                // Host vertices are stored as indexes in the wall's chain. The opening's lengths
                // go out as they are, unlike the coordinates, which Plain multiplies by three.
                f.a = uint32_t(GetVertexIndex(o, i->hostA));
                f.b = uint32_t(GetVertexIndex(o, i->hostB));
                f.fromA = i->centerFromA, f.toB = i->centerToB, f.width = i->width;
                f.height = i->height, f.elevation = i->elevation, f.flag = i->hingeAtFirst;
                f.angle = i->swingAngle, f.side = i->swingSide, f.count1 = i->count1;
                f.count2 = i->count2, f.trim = i->trimWidth;
                EncodeOpening(b_, f);
            }
        }
        if (const DimensionLink* link = GetDimensionLink(o)) {
            const DimensionLabelLink* label = GetDimensionLabelLink(link->label);
            ASSERT_NE(label, nullptr);
            b_.S(300);
            Plain(link->label);
            b_.S(label->value0).S(label->value1).U8(label->value2);
            EncodeFont(b_, label->font);
            b_.L(link->attributes).L(link->value1).L(link->value2);
        }
    }
    Bytes b_;
};

class ObjectFiles : public FilesTest {
protected:
    // Goes through a real file so that ReadObjectFile can find the profile beside it: chair.VOB is
    // matched with chair.OBD by name.
    bool Import(const Bytes& b, const std::string& name = "sample.VOB") {
        WriteBytes(Path(name), b.v);
        return ReadObjectFile(Path(name).c_str());
    }
    std::vector<ObjectRecord*> FloorObjects(LayerRecord* layer) const {
        std::vector<ObjectRecord*> out;
        for (ObjectRecord* o = layer->firstObject; o; o = o->next) out.push_back(o);
        return out;
    }
    static std::vector<ObjectRecord*> Members(const ObjectRecord* group) {
        std::vector<ObjectRecord*> out;
        for (ObjectRecord* c = group->firstChild; c; c = c->next) out.push_back(c);
        return out;
    }
};

TEST_F(ObjectFiles, ImportDividesByThreeAndMakesSelectedObjectsOfTheProfilesKind) {
    struct Case {
        const char* profile;  // the "OBD" file beside the object file, or none
        int16_t kind;
    };
    for (const Case& c : {Case{nullptr, OBJ_MODEL}, Case{"[Style]\nObject2D=1\n", OBJ_MODEL_2D},
                          Case{"[Style]\nObject2D=0\n", OBJ_MODEL}}) {
        SCOPED_TRACE(c.profile ? c.profile : "no profile");
        gCurrentDocument = doc;
        FreeDocumentRecord(doc);
        doc = NewDocument();
        // The working layer is Floor(1) while the file names a layer Whatever; the object has to
        // land on the former.
        doc->workingLayer = Floor(1);
        // A profile left in the folder would pick the kind in the case that is meant to have none.
        std::remove(Path("chair.OBD").c_str());
        if (c.profile) {
            // The temporary stream is closed at the end of this statement, so the profile is on
            // disk before the import reads it.
            std::ofstream(Path("chair.OBD")) << c.profile;
        }
        Bytes file = ObjectFileStart();
        file.Add(LayerRecordBytes("Whatever", 0, 0, 12.0f));
        // Expected at a third: 300, -30, 600 become 100, -10, 200, and the tangent 150 becomes 50.
        // The stored kind does not show in the result, as the profile picks it; the first colour
        // becomes the back colour and the last the front.
        file.Add(ObjectRecordBytes(OBJ_CAD_SHAPE, {{300, -30, 600}, {900, 0, 1200}}, 0, {1, 2, 3},
                                   {4, 5, 6}));
        file.S(400);
        ASSERT_TRUE(Import(file, "chair.VOB"));
        EXPECT_EQ(CountObjects(Floor(0)), 0u);
        std::vector<ObjectRecord*> got = FloorObjects(Floor(1));
        ASSERT_EQ(got.size(), 1u);
        ObjectRecord* o = got[0];
        EXPECT_EQ(o->kind, c.kind);
        EXPECT_EQ(o->layer, Floor(1));
        EXPECT_EQ(o->vertexCount, 2u);
        EXPECT_TRUE(AreAllVerticesSelected(o));
        const VertexRecord* a = o->firstVertex;
        EXPECT_EQ(a->position[0], 100.0f);
        EXPECT_EQ(a->position[1], -10.0f);
        EXPECT_EQ(a->position[2], 200.0f);
        EXPECT_EQ(a->outTangent[0], 50.0f);
        EXPECT_EQ(a->next->position[0], 300.0f);
        EXPECT_EQ(a->frontColor, (RGB16{4, 5, 6}));
        EXPECT_EQ(a->backColor, (RGB16{1, 2, 3}));
        // The 2D choice stands at 0 even after Object2D=1, so it cannot carry over to the next
        // import.
        EXPECT_EQ(gImportAs2D, 0);
        EXPECT_EQ(Messages(), std::vector<std::string>{});
    }
}

TEST_F(ObjectFiles, BracketedGroupsNestAndGroupsKeepTheirKind) {
    // G1 { a, G2 { b }, c } and d after it.
    Bytes file = ObjectFileStart();
    file.Add(LayerRecordBytes("First Floor", 1, 1, 96.0f));
    // A group's record has no points here; tag 202 opens its member list, and 203 closes the
    // innermost open one.
    file.Add(ObjectRecordBytes(OBJ_GROUP, {})).S(202);
    file.Add(ObjectRecordBytes(OBJ_RECTANGLE, {{0, 0, 0}, {30, 0, 30}}));
    file.Add(ObjectRecordBytes(OBJ_GROUP, {})).S(202);
    file.Add(ObjectRecordBytes(OBJ_LINE, {{60, 0, 0}, {90, 0, 0}}));
    file.S(203);
    file.Add(ObjectRecordBytes(OBJ_POLYGON, {{0, 0, 60}, {30, 0, 60}, {30, 0, 90}}, 1));
    file.S(203);
    file.Add(ObjectRecordBytes(OBJ_LINE, {{120, 0, 0}, {150, 0, 0}}));
    file.S(400);
    ASSERT_TRUE(Import(file));
    std::vector<ObjectRecord*> top = FloorObjects(Floor(0));
    ASSERT_EQ(top.size(), 2u);
    ASSERT_EQ(top[0]->kind, OBJ_GROUP);
    EXPECT_EQ(top[1]->kind, OBJ_MODEL);
    std::vector<ObjectRecord*> outer = Members(top[0]);
    ASSERT_EQ(outer.size(), 3u);
    EXPECT_EQ(outer[0]->kind, OBJ_MODEL);
    ASSERT_EQ(outer[1]->kind, OBJ_GROUP);
    EXPECT_EQ(outer[2]->kind, OBJ_MODEL);
    std::vector<ObjectRecord*> inner = Members(outer[1]);
    ASSERT_EQ(inner.size(), 1u);
    EXPECT_EQ(inner[0]->parent, outer[1]);
    EXPECT_EQ(inner[0]->firstVertex->position[0], 20.0f);
    for (ObjectRecord* m : {outer[0], outer[1], outer[2], inner[0]}) {
        EXPECT_EQ(m->layer, Floor(0));
        // Only the first member may have no predecessor, which checks the back links of both
        // lists.
        EXPECT_EQ(m->previous == nullptr, m == m->parent->firstChild);
    }
    // The group's bounds take in its members.
    EXPECT_LE(top[0]->planBounds[1], 0.0f);
    // The members span 0 to 30 on both axes, from 90 / 3, and the group has no points of its own,
    // so these bounds can only come from them.
    EXPECT_GE(top[0]->planBounds[3], 30.0f);
}

TEST_F(ObjectFiles, AnotherVersionIsRefusedWithTheMessage) {
    ObjectRecord* kept = Make(OBJ_LINE, {{0, 0}, {10, 0}}, Floor(0));
    // The record after the start is well formed, so only version 10351 in place of 10000 can cause
    // the refusal, and the line already in the design must stay alone.
    Bytes file = ObjectFileStart(10351);
    file.Add(ObjectRecordBytes(OBJ_LINE, {{0, 0, 0}, {3, 0, 0}})).S(400);
    EXPECT_FALSE(Import(file));
    EXPECT_EQ(Messages(), std::vector<std::string>{kDamagedObjectFile});
    EXPECT_EQ(boxes[0].caption, kUnrecognizedCaption);
    EXPECT_EQ(Floor(0)->firstObject, kept);
    EXPECT_EQ(kept->next, nullptr);
    // A missing file says nothing.
    EXPECT_FALSE(ReadObjectFile(Path("missing.VOB").c_str()));
    EXPECT_EQ(boxes.size(), 1u);
}

TEST_F(ObjectFiles, TheBlockIs680BytesWhateverItsLongSays) {
    // A reader that took the block's size from the long would start on the first record at the
    // wrong byte; the depth 6 / 3 = 2 shows that it starts right.
    for (uint32_t blockLong : {0u, 5u, 2000u, 0xFFFFFFFFu}) {
        SCOPED_TRACE(blockLong);
        DeleteLayerObjects(Floor(0));
        Bytes file = ObjectFileStart(10000, blockLong);
        file.Add(ObjectRecordBytes(OBJ_LINE, {{3, 0, 6}, {9, 0, 6}})).S(400);
        ASSERT_TRUE(Import(file));
        ASSERT_EQ(CountObjects(Floor(0)), 1u);
        EXPECT_EQ(Floor(0)->firstObject->firstVertex->position[2], 2.0f);
    }
}

// The writer stores the extensions of walls, dimensions and texts; the
// import passes over them by the stored kind, so the next record is read
// where it starts.
TEST_F(ObjectFiles, StoredExtensionsArePassedOverByTheStoredKind) {
    Bytes file = ObjectFileStart();
    file.Add(ObjectRecordBytes(OBJ_WALL, {{0, 0, 0}, {600, 0, 0}}));
    file.L(2).S(201);  // two children: a door, and a tag that brings nothing
    HeaderFields door;
    door.kind = OBJ_DOOR;
    door.count = 2;
    EncodeObjectFileHeader(file, door);
    EncodeObjectFilePoints(file, {VertexFields{}, VertexFields{}});
    EncodeOpening(file, OpeningFields{});
    // 999 fills the second child place without a record, so the very next bytes are the
    // dimension's record.
    file.S(999);
    file.Add(ObjectRecordBytes(OBJ_DIMENSION, {{0, 0, 90}, {600, 0, 90}}));
    file.S(300);
    HeaderFields label;
    label.kind = OBJ_DIMENSION_TEXT;
    label.count = 1;
    EncodeObjectFileHeader(file, label);
    EncodeObjectFilePoints(file, {VertexFields{}});
    file.S(0).S(9).U8(0);
    EncodeFont(file, gDimensionFont);
    file.L(7).F(1.5f).F(2.5f);
    file.Add(ObjectRecordBytes(OBJ_TEXT, {{0, 0, 0}, {90, 0, 30}}));
    file.L(6).Raw("North", 6).L(3).Raw("xyz", 3).S(1);
    EncodeFont(file, gDimensionFont);
    // This line is the probe: x 33 and depth 66 arrive as 11 and 22 only if the reader passed each
    // extension by its exact length.
    file.Add(ObjectRecordBytes(OBJ_LINE, {{33, 0, 66}, {99, 0, 66}})).S(400);
    ASSERT_TRUE(Import(file));
    std::vector<ObjectRecord*> got = FloorObjects(Floor(0));
    // Wall, dimension, text and line make four; the door and the label leave no object.
    ASSERT_EQ(got.size(), 4u);
    for (ObjectRecord* o : got) {
        EXPECT_EQ(o->kind, OBJ_MODEL);
        EXPECT_EQ(o->firstChild, nullptr);
        EXPECT_EQ(o->kindData, nullptr);
    }
    EXPECT_EQ(got[3]->firstVertex->position[0], 11.0f);
    EXPECT_EQ(got[3]->firstVertex->position[2], 22.0f);
    EXPECT_EQ(Messages(), std::vector<std::string>{});
}

TEST_F(ObjectFiles, ExportWritesTheSelectionInTheFilesLayoutAndChangesNothing) {
    ObjectRecord* closedShape = Make(OBJ_CAD_SHAPE, {{0, 0}, {40, 0}, {40, 30}}, Floor(0), 1);
    ObjectRecord* openShape = Make(OBJ_CAD_SHAPE, {{100, 0}, {140, 10}}, Floor(0));
    // The colours on the vertex and in the header all differ, so an export that took them from the
    // header, or swapped the two, would fail.
    closedShape->firstVertex->frontColor = {10, 20, 30};
    closedShape->firstVertex->backColor = {40, 50, 60};
    closedShape->color1 = {1, 1, 1};
    closedShape->color3 = {3, 3, 3};
    ObjectRecord* model = Make(OBJ_MODEL, {{0, 100}, {20, 100}, {20, 120}}, Floor(1), 1);
    ObjectRecord* wall = Make(OBJ_WALL, {{0, 200}, {200, 200}, {200, 300}}, Floor(0));
    wall->params[0] = 96.0f;
    wall->params[1] = 16.0f;
    Host(wall, OBJ_DOOR, 1, 2);
    ObjectRecord* deck = Make(OBJ_DECK, {{300, 0}, {400, 0}, {400, 90}}, Floor(0), 1);
    Host(deck, OBJ_DECK_STEPS, 0, 1);
    ObjectRecord* unselected = Make(OBJ_RECTANGLE, {{500, 0}, {510, 10}}, Floor(0));
    GroupRectangleWithDimension();
    SelectOnLayers(doc->firstLayer, SELECT_ON, false);  // the working floor
    SelectDesignObject(model, SELECT_ON, false);        // another floor's
    // This has to come after the selection of the whole floor, which would switch it on again.
    SelectDesignObject(unselected, SELECT_OFF, false);
    ASSERT_TRUE(IsObjectSelected(openShape));

    const std::vector<uint8_t> before = Saved("before.VQR");
    const ExpectedObjectFile want(doc);
    ASSERT_TRUE(WriteObjectFile(Path("export.VOB").c_str()));
    const std::vector<uint8_t> got = ReadBytes(Path("export.VOB"));
    ASSERT_EQ(got.size(), want.bytes().size());
    EXPECT_TRUE(got == want.bytes());
    // Spot checks of the layout: no block bytes after the long 0, the
    // closed shape first, as kind 8 with its first vertex's colours.
    ASSERT_GT(got.size(), 12u + 264u + 16u);
    EXPECT_EQ(std::vector<uint8_t>(got.begin() + 6, got.begin() + 10),
              (std::vector<uint8_t>{0, 0, 0, 0}));
    // 10 bytes of start (4 + 2 + 4) and one layer record of 264: a 2-byte tag, a name of 256, two
    // single bytes and a 4-byte height.
    const size_t first = 10 + 264;
    EXPECT_EQ(got[first], 0);
    EXPECT_EQ(got[first + 1], 200);
    EXPECT_EQ(got[first + 3], 8);                      // kind
    EXPECT_EQ(got[first + 7], 40);                     // colour 1 = back colour
    EXPECT_EQ(got[first + 19], 10);                    // colour 3 = front colour
    EXPECT_EQ(Saved("after.VQR"), before);             // the model as it was
    EXPECT_EQ(closedShape->color1, (RGB16{1, 1, 1}));  // colours included
}

TEST_F(ObjectFiles, AnExportFileThatCannotBeMadeFails) {
    Make(OBJ_LINE, {{0, 0}, {10, 0}}, Floor(0));
    EXPECT_FALSE(WriteObjectFile(Path("no/such/folder/x.VOB").c_str()));
}

// A good file cut at every byte, and files with counts no file can hold: the
// objects whose records are whole arrive, nothing crashes or hangs. A cut
// inside a record is reported; one between two records is the end of the
// list, as the end tag is.
TEST_F(ObjectFiles, CutAndHostileFilesImportWhatIsWhole) {
    Bytes good = ObjectFileStart();
    // The end of the start counts as a boundary too: a file with no record at all is an empty
    // list, not damage.
    std::vector<size_t> recordEnds = {good.size()};
    auto record = [&](const Bytes& b) {
        good.Add(b);
        recordEnds.push_back(good.size());
    };
    record(LayerRecordBytes("First Floor", 1, 1, 96.0f));
    record(ObjectRecordBytes(OBJ_GROUP, {}));
    record(Bytes().S(202));
    record(ObjectRecordBytes(OBJ_LINE, {{0, 0, 0}, {30, 0, 0}}));
    record(Bytes().S(203));
    Bytes text = ObjectRecordBytes(OBJ_TEXT, {{0, 0, 0}, {90, 0, 30}});
    text.L(6).Raw("North", 6).L(0).S(1);
    EncodeFont(text, gDimensionFont);
    record(text);
    record(ObjectRecordBytes(OBJ_LINE, {{60, 0, 0}, {90, 0, 0}}));
    // Added without record(), yet a cut just before the end tag is still a boundary, as the last
    // record ended there; a cut through its two bytes is reported.
    good.S(400);
    // n stays below the full size; the whole file is imported after the loop. At n = 0 the file is
    // empty, which is reported like a cut.
    for (size_t n = 0; n < good.size(); ++n) {
        Bytes cut;
        cut.Raw(good.v.data(), n);
        DeleteLayerObjects(Floor(0));
        boxes.clear();
        const bool read = Import(cut);
        const bool betweenRecords =
            std::find(recordEnds.begin(), recordEnds.end(), n) != recordEnds.end();
        EXPECT_EQ(boxes.size(), betweenRecords ? 0u : 1u) << n;
        // Whatever arrives is whole: a group or an object with both its vertices, and then the
        // import must have returned true.
        for (ObjectRecord* o = Floor(0)->firstObject; o; o = o->next) {
            EXPECT_TRUE(o->kind == OBJ_GROUP || o->vertexCount == 2) << n;
            EXPECT_TRUE(read) << n;
        }
    }
    DeleteLayerObjects(Floor(0));
    boxes.clear();
    ASSERT_TRUE(Import(good));
    // The group, the text and the last line; the line inside the group is not counted.
    EXPECT_EQ(CountObjects(Floor(0)), 3u);
    EXPECT_TRUE(boxes.empty());

    auto withCount = [](uint32_t count) {
        Bytes b = ObjectFileStart();
        HeaderFields h;
        h.kind = OBJ_LINE;
        b.S(200);
        EncodeObjectFileHeader(b, h);
        return b.L(count);
    };
    // 0x80000000 is negative as a signed 32-bit number. The wall has its vertex, but as its
    // extension cannot be read it is not whole and does not arrive.
    Bytes wallChildren = ObjectFileStart().Add(ObjectRecordBytes(OBJ_WALL, {{0, 0, 0}}));
    wallChildren.L(0x80000000u);
    Bytes textLength = ObjectFileStart().Add(ObjectRecordBytes(OBJ_TEXT, {{0, 0, 0}}));
    textLength.L(0x7FFFFFF0u);
    Bytes unknownKind = ObjectFileStart().Add(ObjectRecordBytes(-5, {{3, 0, 3}})).S(400);
    Bytes noEnd = ObjectFileStart().Add(ObjectRecordBytes(OBJ_LINE, {{3, 0, 3}}));
    // Tag 203 is missing: the group still arrives, with its line in it rather than beside it,
    // hence a count of 1.
    Bytes endsInGroup = ObjectFileStart().Add(ObjectRecordBytes(OBJ_GROUP, {})).S(202);
    endsInGroup.Add(ObjectRecordBytes(OBJ_LINE, {{3, 0, 3}})).S(400);
    struct Hostile {
        const char* what;
        Bytes bytes;
        uint32_t objects;
    };
    for (const Hostile& h :
         {Hostile{"negative vertex count", withCount(0xFFFFFFFFu), 0},
          Hostile{"huge vertex count", withCount(0x7FFFFFFFu), 0},
          Hostile{"negative child count", wallChildren, 0}, Hostile{"huge text", textLength, 0},
          Hostile{"unknown kind", unknownKind, 1}, Hostile{"no end tag", noEnd, 1},
          Hostile{"group without its end", endsInGroup, 1}}) {
        SCOPED_TRACE(h.what);
        DeleteLayerObjects(Floor(0));
        Import(h.bytes);
        EXPECT_EQ(CountObjects(Floor(0)), h.objects);
    }
}

// The seeds of the object file reader's fuzzing corpus: files of every
// record the reader meets, each of which imports; with VDECK_FUZZ_CORPUS set
// they are also written into that folder.
class ObjectFuzzCorpus : public ObjectFiles {};

TEST_F(ObjectFuzzCorpus, EverySeedImports) {
    Bytes groups = ObjectFileStart(10000, 680);
    groups.Add(LayerRecordBytes("First Floor", 1, 1, 96.0f));
    groups.Add(ObjectRecordBytes(OBJ_GROUP, {})).S(202);
    groups.Add(ObjectRecordBytes(OBJ_RECTANGLE, {{0, 0, 0}, {30, 0, 30}}));
    groups.Add(ObjectRecordBytes(OBJ_GROUP, {})).S(202);
    groups.Add(ObjectRecordBytes(OBJ_POLYGON, {{0, 0, 60}, {30, 0, 60}, {30, 0, 90}}, 1));
    groups.S(203).S(203).S(400);
    Bytes extensions = ObjectFileStart();
    extensions.Add(ObjectRecordBytes(OBJ_WALL, {{0, 0, 0}, {600, 0, 0}})).L(1).S(201);
    HeaderFields door;
    door.kind = OBJ_DOOR;
    EncodeObjectFileHeader(extensions, door);
    EncodeObjectFilePoints(extensions, {VertexFields{}, VertexFields{}});
    EncodeOpening(extensions, OpeningFields{});
    // Tag 301 in place of 300 means no label follows, so the 12 bytes of the link come next.
    extensions.Add(ObjectRecordBytes(OBJ_DIMENSION, {{0, 0, 90}, {600, 0, 90}})).S(301);
    extensions.L(0).F(0).F(0);
    extensions.Add(ObjectRecordBytes(OBJ_TEXT, {{0, 0, 0}, {90, 0, 30}}));
    extensions.L(3).Raw("Up", 3).L(0).S(-1);
    EncodeFont(extensions, gDimensionFont);
    extensions.S(400);
    const std::vector<std::pair<std::string, Bytes>> seeds = {{"groups.VOB", groups},
                                                              {"extensions.VOB", extensions}};
    const char* corpus = std::getenv("VDECK_FUZZ_CORPUS");
    if (corpus) std::filesystem::create_directories(corpus);
    for (const auto& [name, bytes] : seeds) {
        EXPECT_TRUE(Import(bytes)) << name;
        if (corpus) WriteBytes(std::string(corpus) + "/" + name, bytes.v);
    }
    // Checked before the number seeds, two of which must raise a message.
    EXPECT_EQ(Messages(), std::vector<std::string>{});
    // Numbers no object holds, and numbers far beyond any lot; a file that
    // ends after its last record.
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    Bytes noEnd = SquareAndLineObjectFile(30, 0, 30);
    // Takes off the two bytes of the end tag, which makes a cut between two records: no message,
    // and both objects arrive.
    noEnd.v.resize(noEnd.size() - 2);
    struct NumberSeed {
        const char* name;
        Bytes bytes;
        bool damaged;
    };
    // The damaged seeds keep the square, whose record comes before the bad line, so they count 1;
    // 1e30 is finite, so that file counts 2.
    const NumberSeed numberSeeds[] = {
        {"nan.VOB", SquareAndLineObjectFile(nan, 0, 0), true},
        {"inf.VOB", SquareAndLineObjectFile(0, -inf, 0), true},
        {"huge.VOB", SquareAndLineObjectFile(1e30f, 0, -1e30f), false},
        {"noend.VOB", noEnd, false},
    };
    for (const NumberSeed& seed : numberSeeds) {
        boxes.clear();
        DeleteLayerObjects(Floor(0));
        // The import returns true even for a damaged file, since the object before the damage came
        // in.
        EXPECT_TRUE(Import(seed.bytes)) << seed.name;
        EXPECT_EQ(boxes.size(), seed.damaged ? 1u : 0u) << seed.name;
        EXPECT_EQ(CountObjects(Floor(0)), seed.damaged ? 1u : 2u) << seed.name;
        if (corpus) WriteBytes(std::string(corpus) + "/" + seed.name, seed.bytes.v);
    }
}

}  // namespace
