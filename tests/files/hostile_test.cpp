// Damaged and hostile files: cut off anywhere, with negative or huge counts,
// lengths past the end, strings without their terminator, records of kinds
// that may not stand where they stand, longer than the format can hold or
// with a hole of zeros inside. A file damaged before its first layer
// is refused with the damaged-file message and leaves the open design
// exactly as it was; one that ends early after it opens with the objects
// whose records are whole.
#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>

#include "bytes_read.h"
#include "files_fixture.h"
#include "fixtures.h"
#include "model_compare.h"

namespace {

// The processor time the process has spent in its own code so far: what a
// reader that walks bytes one by one spends, while the system's reading of
// the file counts apart.
double UserSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec) + double(usage.ru_utime.tv_usec) / 1e6;
}

void Object(Bytes& b, int16_t kind, const std::vector<VertexFields>& points) {
    b.S(200);
    EncodeHeader(b, Kind(kind, uint32_t(points.size())), 10351);
    EncodePoints(b, points, 10351);
}

class HostileTest : public FilesTest {
protected:
    void SetUp() override {
        FilesTest::SetUp();
        // The open design that no failed read may touch.
        ObjectRecord* wall = Make(OBJ_WALL, {{0, 0}, {300, 0}}, Floor(0));
        wall->params[0] = 96.0f;
        Host(wall, OBJ_DOOR, 0, 1);
        Make(OBJ_RECTANGLE, {{0, 0}, {40, 40}}, Floor(1));
        Set(doc->settings, DS_PLAN_SCALE, 24.0f);
        before = Saved("before.VQR");
        settingsBefore = *doc->settings;
        firstLayer = doc->firstLayer;
        firstObject = Floor(0)->firstObject;
    }

    bool Open(const std::vector<uint8_t>& bytes) {
        WriteBytes(Path("in.VQR"), bytes);
        return DesignFileRead(Path("in.VQR").c_str());
    }

    void ExpectUnchanged(const std::string& what) {
        ASSERT_EQ(gCurrentDocument, doc) << what;
        ASSERT_EQ(doc->firstLayer, firstLayer) << what;
        ASSERT_EQ(Floor(0)->firstObject, firstObject) << what;
        ASSERT_EQ(std::memcmp(doc->settings->bytes, settingsBefore.bytes, DESIGN_SETTINGS_SIZE), 0)
            << what;
        ASSERT_EQ(gViewTiltAngle, 90.0f) << what;
    }

    // A design file and an object file named so, each a real start followed
    // by a hole to the size.
    void WriteStartsEndingInAHole(const std::string& name, uintmax_t size) {
        WriteBytes(Path(name + ".VQR"),
                   std::vector<uint8_t>(before.begin(), before.begin() + 1454));
        WriteBytes(Path(name + ".VOB"), ObjectFileStart().v);
        for (const char* ending : {".VQR", ".VOB"})
            std::filesystem::resize_file(Path(name + ending), size);
    }

    // The design, template and object readers each given the files named so:
    // none of them opens anything.
    void ExpectEveryReaderRefuses(const std::string& name) {
        const std::string design = Path(name + ".VQR"), object = Path(name + ".VOB");
        EXPECT_FALSE(DesignFileRead(design.c_str()));
        ExpectUnchanged("design");
        EXPECT_FALSE(TemplateFileRead(design.c_str()));
        ExpectUnchanged("template");
        ReadObjectFile(object.c_str());
        ExpectUnchanged("object file");
    }

    // Each reader said the file is damaged, and the open design is as it was.
    void ExpectDamagedMessagesAndTheDesignKept() {
        std::vector<std::string> texts;
        for (const harness::ModalEvent& e : boxes) texts.push_back(e.text);
        EXPECT_EQ(texts, (std::vector<std::string>{
                             kDamagedDesign, kDamagedTemplate,
                             "This file has been damaged, or was not created by this Varko! "
                             "Joinwick."}));
        for (int floor = 0; floor < 3; ++floor)
            EXPECT_EQ(CountObjects(Floor(floor)), floor < 2 ? 1u : 0u);
    }

    std::vector<uint8_t> before;
    DesignSettings settingsBefore;
    LayerRecord* firstLayer = nullptr;
    ObjectRecord* firstObject = nullptr;
};

TEST_F(HostileTest, TheMixedFileReadsWhole) {
    DocumentRecord* mine = doc;
    doc = NewDocument();
    ASSERT_TRUE(Open(MixedFile().v));
    EXPECT_EQ(Messages(), std::vector<std::string>{});
    EXPECT_EQ(CountObjects(Floor(0)), 5u);  // wall, deck, group, dimension group, text
    // The group holds the line, and the dimension with its label.
    ObjectRecord* group = Floor(0)->firstObject->next->next;
    ASSERT_EQ(group->kind, OBJ_GROUP);
    EXPECT_EQ(CountChildren(group), 3u);
    gCurrentDocument = mine;
    FreeDocumentRecord(mine);
    gCurrentDocument = doc;
}

// Where the first layer record of a file ends: a cut before it is refused.
size_t FirstLayerEnd(int32_t version) {
    return 6 + 4 + SettingsBlockSize(version) + 2 + LAYER_RECORD_SIZE;
}

struct CutCase {
    const char* name;
    Bytes file;
    int32_t version;
    bool everyByte;  // else only at and beside the ends of its parts
};

std::vector<CutCase> CutCases() {
    return {{"mixed", MixedFile(), 10351, true},
            {"10000", Version10000File(), 10000, true},
            {"10300", Version10300File(), 10300, false},
            {"10350", Version10350File(), 10350, false}};
}

// Where a file is cut below `limit`, from the longest: every byte, or the
// bytes at and beside each end (header, settings, first layer, records).
std::vector<size_t> CutPoints(const CutCase& c, size_t from, size_t limit,
                              const std::vector<size_t>& ends) {
    std::vector<size_t> points;
    if (c.everyByte) {
        for (size_t n = limit; n-- > from;) points.push_back(n);
        return points;
    }
    std::vector<size_t> marks = ends;
    for (size_t m : {size_t(6), size_t(10), 10 + SettingsBlockSize(c.version),
                     FirstLayerEnd(c.version), c.file.size()})
        marks.push_back(m);
    for (size_t m : marks)
        for (size_t n : {m - 1, m, m + 1})
            if (n >= from && n < limit) points.push_back(n);
    std::sort(points.rbegin(), points.rend());
    points.erase(std::unique(points.begin(), points.end()), points.end());
    return points;
}

// The offsets where a file's object records end (groups aside), in file
// order, walked as the format lays them out: a cut must reach the end of a
// record for its object to stay.
std::vector<size_t> ObjectRecordEnds(const std::vector<uint8_t>& b, int32_t version) {
    const size_t header = ObjectHeaderSize(version), vertex = VertexRecordSize(version);
    auto skipObject = [&](size_t& at) {
        const int kind = BE16At(b, at);
        at += header;
        at += 4 + size_t(BE32At(b, at)) * vertex;
        return kind;
    };
    std::vector<size_t> ends;
    size_t at = 6 + 4 + SettingsBlockSize(version);
    while (at + 2 <= b.size()) {
        const int tag = BE16At(b, at);
        at += 2;
        if (tag == 400) break;
        if (tag == 100) at += LAYER_RECORD_SIZE;
        if (tag != 200) continue;
        const int kind = skipObject(at);
        if (kind == 12 || (kind == 51 && version == 10351)) {
            const uint32_t n = BE32At(b, at);
            at += 4;
            for (uint32_t i = 0; i < n; ++i) {
                at += 2;
                skipObject(at);
                at += 60;
            }
        } else if (kind >= 100 && kind <= 108) {
            at += 2;
            if (BE16At(b, at - 2) == 300) {
                skipObject(at);
                at += LABEL_RECORD_SIZE;
            }
            at += 12;
        } else if (kind == 200) {
            at += 4 + BE32At(b, at);
            at += 4 + BE32At(b, at);
            at += 2 + 60;
        }
        if (kind != OBJ_GROUP) ends.push_back(at);
    }
    return ends;
}

// The objects of a design in file order, each with its layer's name: group
// members in place of their group, labels with their dimension.
struct Placed {
    std::string layer;
    const ObjectRecord* object;
};

void FlattenInto(const ObjectRecord* o, const LayerRecord* layer, std::vector<Placed>& out) {
    if (o->kind == OBJ_GROUP) {
        for (const ObjectRecord* c = o->firstChild; c; c = c->next) FlattenInto(c, layer, out);
    } else if (o->kind != OBJ_DIMENSION_TEXT) {
        out.push_back({layer->name, o});
    }
}

std::vector<Placed> Flatten(const DocumentRecord* d) {
    std::vector<Placed> out;
    for (const LayerRecord* l = d->firstLayer; l; l = l->next) {
        for (const ObjectRecord* o = l->firstObject; o; o = o->next) FlattenInto(o, l, out);
    }
    return out;
}

TEST_F(HostileTest, AFileCutBeforeItsFirstLayerIsRefusedAndChangesNothing) {
    const std::string path = Path("cut.VQR");
    for (const CutCase& c : CutCases()) {
        WriteBytes(path, c.file.v);
        for (size_t n : CutPoints(c, 0, FirstLayerEnd(c.version), {})) {
            std::filesystem::resize_file(path, n);
            const std::string what = std::string(c.name) + " cut at " + std::to_string(n);
            boxes.clear();
            EXPECT_FALSE(DesignFileRead(path.c_str())) << what;
            ASSERT_EQ(boxes.size(), 1u) << what;
            EXPECT_EQ(boxes[0].text, kDamagedDesign) << what;
            ExpectUnchanged(what);
            if (HasFatalFailure()) return;
        }
    }
    EXPECT_EQ(Saved("after.VQR"), before);
}

// A file that lost its tail opens with everything read before the cut: each
// object whose record is whole, as the uncut file gives it and in its order;
// an object cut in its record goes whole. The floors the cut took away come
// back empty, and the design is marked modified, so that closing it asks.
TEST_F(HostileTest, AFileCutAfterItsFirstLayerKeepsTheObjectsWhoseRecordsAreWhole) {
    DocumentRecord* mine = doc;
    DocumentRecord* uncut = NewDocument();
    doc = NewDocument();
    for (const CutCase& c : CutCases()) {
        gCurrentDocument = uncut;
        ASSERT_TRUE(Open(c.file.v)) << c.name;
        ASSERT_FALSE(DesignReadWasCut());
        const std::vector<Placed> expected = Flatten(uncut);
        const std::vector<size_t> ends = ObjectRecordEnds(c.file.v, c.version);
        ASSERT_EQ(ends.size(), expected.size()) << c.name;
        // Shorter and shorter: the file is cut in place.
        const std::string path = Path("cut.VQR");
        WriteBytes(path, c.file.v);
        for (size_t n : CutPoints(c, FirstLayerEnd(c.version), c.file.size(), ends)) {
            std::filesystem::resize_file(path, n);
            const std::string what = std::string(c.name) + " cut at " + std::to_string(n) + " of " +
                                     std::to_string(c.file.size());
            gCurrentDocument = doc;
            boxes.clear();
            ASSERT_TRUE(DesignFileRead(path.c_str())) << what;
            EXPECT_TRUE(DesignReadWasCut()) << what;
            EXPECT_TRUE(boxes.empty()) << what;  // the caller tells, once the design shows
            EXPECT_EQ(Get(doc->settings, DS_MODIFIED), 1u) << what;
            for (const char* floor : {LAYER_FIRST_FLOOR, LAYER_SECOND_FLOOR, LAYER_THIRD_FLOOR})
                EXPECT_NE(FindLayerByName(floor), nullptr) << what << ": " << floor;
            const std::vector<Placed> got = Flatten(doc);
            const size_t whole = size_t(
                std::count_if(ends.begin(), ends.end(), [n](size_t end) { return end <= n; }));
            ASSERT_EQ(got.size(), whole) << what;
            for (size_t i = 0; i < whole; ++i) {
                EXPECT_EQ(got[i].layer, expected[i].layer) << what;
                ExpectSameObject(got[i].object, expected[i].object,
                                 what + ", object " + std::to_string(i));
            }
            if (HasFailure()) return;
        }
    }
    gCurrentDocument = uncut;
    FreeDocumentRecord(uncut);
    gCurrentDocument = mine;
    FreeDocumentRecord(mine);
    gCurrentDocument = doc;
}

// No file of the formats is longer than 2 GiB (their counts and lengths are
// 32-bit): each reader refuses one at once with its damaged-file message,
// without reading it, and the open design stays. The files are a real
// start followed by a hole.
TEST_F(HostileTest, AFileOver2GiBIsRefusedAtOnceByEveryReader) {
    WriteStartsEndingInAHole("big", 2200ull << 20);
    const double start = UserSeconds();
    ExpectEveryReaderRefuses("big");
    EXPECT_LT(UserSeconds() - start, 1.0) << "the files were read";
    ExpectDamagedMessagesAndTheDesignKept();
}

// A file just under the limit that is a real start and then a hole to its
// end is refused by every reader as one over the limit is, and the hole is
// not read: the run of zeros ends at the file's end, where the seek to it
// stands.
TEST_F(HostileTest, AFileJustUnderTheLimitEndingInAHoleIsRefusedWithoutReadingTheHole) {
    WriteStartsEndingInAHole("hole", uintmax_t(STREAM_FILE_LIMIT));
    for (const char* name : {"hole.VQR", "hole.VOB"}) {
        struct stat st {};
        ASSERT_EQ(stat(Path(name).c_str(), &st), 0);
        if (uint64_t(st.st_blocks) * 512 >= uint64_t(STREAM_FILE_LIMIT))
            GTEST_SKIP() << "the file system keeps no holes";
    }
    const uint64_t read = BytesReadByProcess();
    ExpectEveryReaderRefuses("hole");
    EXPECT_LT(BytesReadByProcess() - read, 64u << 20) << "the hole was read";
    ExpectDamagedMessagesAndTheDesignKept();
}

// Zeros read as unknown tags, which the readers pass: 256 MiB of them (a
// hole in the file) between the settings and the first layer are passed at
// once, and the design after them opens whole.
TEST_F(HostileTest, AHoleOfZerosBetweenRecordsIsPassedAtOnce) {
    const std::string path = Path("holes.VQR");
    WriteBytes(path, std::vector<uint8_t>(before.begin(), before.begin() + 1454));
    std::filesystem::resize_file(path, 1454 + (256ull << 20));
    {
        std::ofstream tail(path, std::ios::binary | std::ios::app);
        tail.write(reinterpret_cast<const char*>(before.data()) + 1454,
                   std::streamsize(before.size() - 1454));
    }
    DocumentRecord* mine = doc;
    doc = NewDocument();
    ASSERT_TRUE(DesignFileRead(Path("before.VQR").c_str()));
    const std::vector<uint8_t> expected = Saved("expected.VQR");
    FreeDocumentRecord(doc);
    doc = NewDocument();
    const double start = UserSeconds();
    ASSERT_TRUE(DesignFileRead(path.c_str()));
    const double seconds = UserSeconds() - start;
    EXPECT_FALSE(DesignReadWasCut());
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(Saved("after.VQR"), expected);
    EXPECT_LT(seconds, 0.5) << "the zeros were read one tag at a time";
    gCurrentDocument = mine;
    FreeDocumentRecord(mine);
    gCurrentDocument = doc;
}

TEST_F(HostileTest, CountsAndLengthsTheDataCannotHoldEndTheReadThere) {
    struct Case {
        const char* what;
        std::function<void(Bytes&)> records;
    } cases[] = {
        {"negative vertex count",
         [](Bytes& b) {
             b.S(200);
             EncodeHeader(b, Kind(6, 2), 10351);
             b.L(uint32_t(-2));
         }},
        {"huge vertex count",
         [](Bytes& b) {
             b.S(200);
             EncodeHeader(b, Kind(6, 2), 10351);
             b.L(0x7FFFFFFF);
             EncodeVertex(b, Point(0, 0), 10351);
         }},
        {"negative wall child count",
         [](Bytes& b) {
             Object(b, 12, {Point(0, 0), Point(90, 0)});
             b.L(0xFFFFFFFF);
         }},
        {"huge wall child count",
         [](Bytes& b) {
             Object(b, 12, {Point(0, 0), Point(90, 0)});
             b.L(100000);
         }},
        {"negative text length",
         [](Bytes& b) {
             Object(b, 200, {Point(0, 0), Point(90, 9)});
             b.L(uint32_t(-5)).L(0).S(0);
             EncodeFont(b, LOGFONTA{});
         }},
        {"text length past the end",
         [](Bytes& b) {
             Object(b, 200, {Point(0, 0), Point(90, 9)});
             b.L(1u << 30).Raw("x", 1);
         }},
        {"skip count past the end",
         [](Bytes& b) {
             Object(b, 200, {Point(0, 0), Point(90, 9)});
             b.L(2).Raw("x", 2).L(1u << 20).S(0);
         }},
        {"negative skip count",
         [](Bytes& b) {
             Object(b, 200, {Point(0, 0), Point(90, 9)});
             b.L(2).Raw("x", 2).L(uint32_t(-1)).S(0);
             EncodeFont(b, LOGFONTA{});
         }},
    };
    DocumentRecord* mine = doc;
    doc = NewDocument();
    for (const Case& c : cases) {
        // A line before the damaged object stays; the damaged object goes and
        // the read ends there, as at a cut.
        Bytes file = SmallFile([&](Bytes& b) {
            LineRecord(b, 10351, 0, 9);
            c.records(b);
        });
        boxes.clear();
        ASSERT_TRUE(Open(file.v)) << c.what;
        EXPECT_TRUE(DesignReadWasCut()) << c.what;
        EXPECT_TRUE(boxes.empty()) << c.what;
        ASSERT_EQ(CountObjects(Floor(0)), 1u) << c.what;
        EXPECT_EQ(Floor(0)->firstObject->kind, OBJ_LINE) << c.what;
    }
    gCurrentDocument = mine;
    FreeDocumentRecord(mine);
    gCurrentDocument = doc;
}

// A number that is infinite or no number, wherever a design reads one, is
// damage: the object holding it goes and the read ends there, as at a cut.
TEST_F(HostileTest, NumbersNoDesignHoldsEndTheReadThere) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    auto line = [](Bytes& b, const HeaderFields& h, const VertexFields& far) {
        b.S(200);
        EncodeHeader(b, h, 10351);
        EncodePoints(b, {Point(0, 0), far}, 10351);
    };
    VertexFields tangent = Point(9, 0), planar = Point(9, 0), rail = Point(9, 0);
    tangent.out[2] = nan;
    planar.u = inf;
    rail.rail = -inf;
    HeaderFields size = Kind(6, 2), age = Kind(6, 2), param = Kind(6, 2);
    size.size = nan;
    age.age = inf;
    param.params[3] = nan;
    struct Case {
        const char* what;
        std::function<void(Bytes&)> records;
    } cases[] = {
        {"position", [&](Bytes& b) { line(b, Kind(6, 2), Point(inf, 0)); }},
        {"tangent", [&](Bytes& b) { line(b, Kind(6, 2), tangent); }},
        {"texture value", [&](Bytes& b) { line(b, Kind(6, 2), planar); }},
        {"rail height", [&](Bytes& b) { line(b, Kind(6, 2), rail); }},
        {"size", [&](Bytes& b) { line(b, size, Point(9, 0)); }},
        {"age", [&](Bytes& b) { line(b, age, Point(9, 0)); }},
        {"kind parameter", [&](Bytes& b) { line(b, param, Point(9, 0)); }},
        {"door width",
         [&](Bytes& b) {
             Object(b, 12, {Point(0, 0), Point(90, 0)});
             b.L(1).S(201);
             EncodeHeader(b, Kind(16, 2), 10351);
             EncodePoints(b, {Point(35, 0), Point(55, 0)}, 10351);
             OpeningFields o;
             o.fromA = 45, o.toB = 45, o.width = nan;
             EncodeOpening(b, o);
         }},
        {"floor height", [&](Bytes& b) { b.Add(LayerRecordBytes("Attic", 1, 0, nan)); }},
    };
    DocumentRecord* mine = doc;
    doc = NewDocument();
    for (const Case& c : cases) {
        Bytes file = SmallFile([&](Bytes& b) {
            LineRecord(b, 10351, 0, 9);
            c.records(b);
            LineRecord(b, 10351, 0, 5);  // after the damage: not read
        });
        ASSERT_TRUE(Open(file.v)) << c.what;
        EXPECT_TRUE(DesignReadWasCut()) << c.what;
        ASSERT_EQ(CountObjects(Floor(0)), 1u) << c.what;
        EXPECT_EQ(FindLayerByName("Attic"), nullptr) << c.what;
    }
    gCurrentDocument = mine;
    FreeDocumentRecord(mine);
    gCurrentDocument = doc;
}

// A setting that is infinite or no number takes its default and the file
// opens; one with a range is brought into it.
TEST_F(HostileTest, SettingsThatAreNoNumbersTakeTheirDefaultsAndRangesHold) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    DocumentRecord* mine = doc;
    doc = NewDocument();
    const struct {
        Field<float> field;
        float fallback;
    } numbers[] = {{DS_WALK_X, 0.0f},
                   {Field<float>(DS_LOT_TOP), -1800.0f},
                   {Field<float>(DS_PLAN_SCALE), 36.0f},
                   {DS_DECK_STEPS_HEIGHT, 24.0f}};
    for (const auto& n : numbers) {
        for (float bad : {inf, -inf, nan}) {
            const std::string what = std::to_string(n.field.offset) + " " + std::to_string(bad);
            const Bytes file = SmallFile({}, [&](DesignSettings* s) { Set(s, n.field, bad); });
            boxes.clear();
            EXPECT_TRUE(Open(file.v)) << what;
            EXPECT_TRUE(boxes.empty()) << what;
            EXPECT_EQ(Get(doc->settings, n.field), n.fallback) << what;
        }
    }
    struct Ranged {
        Field<float> field;
        float stored, read;
    } ranged[] = {
        {DS_LIGHT_INTENSITY, nan, 25000.0f},  {DS_LIGHT_INTENSITY, inf, 65535.0f},
        {DS_LIGHT_INTENSITY, -3.0f, 0.0f},    {DS_LIGHT_INTENSITY, 1e30f, 65535.0f},
        {DS_LIGHT_INTENSITY, 512.0f, 512.0f}, {DS_FLY_ELEVATION, 90.0f, 25.0f},
        {DS_FLY_ELEVATION, -inf, 5.0f},       {DS_FLY_ELEVATION, nan, 20.0f},
        {DS_PLANTING_AGE, -1.0f, 0.0f},       {DS_PLANTING_AGE, nan, 18.0f},
    };
    for (const Ranged& r : ranged) {
        const std::string what = std::to_string(r.field.offset) + " " + std::to_string(r.stored);
        const Bytes file = SmallFile({}, [&](DesignSettings* s) { Set(s, r.field, r.stored); });
        ASSERT_TRUE(Open(file.v)) << what;
        EXPECT_EQ(Get(doc->settings, r.field), r.read) << what;
    }
    gCurrentDocument = mine;
    FreeDocumentRecord(mine);
    gCurrentDocument = doc;
}

TEST_F(HostileTest, AFileWithoutItsEndTagOpensAsCutOff) {
    Bytes file = MixedFile();
    file.v.resize(file.size() - 2);
    file.S(999);  // an unknown tag is consumed on its own, but no end follows
    DocumentRecord* mine = doc;
    doc = NewDocument();
    ASSERT_TRUE(Open(file.v));
    EXPECT_TRUE(DesignReadWasCut());
    EXPECT_EQ(CountObjects(Floor(0)), 5u);
    gCurrentDocument = mine;
    FreeDocumentRecord(mine);
    gCurrentDocument = doc;
}

TEST_F(HostileTest, FixedStringsAreTerminatedInMemory) {
    Bytes b = FileHeader(10351);
    b.Add(SettingsBlockBytes(1444, [](DesignSettings* s) {
        std::memset(s->bytes + DS_TRACE_PATH.offset, 'T', DS_TRACE_PATH_SIZE);
    }));
    for (const char* name : {"First Floor", "Second Floor", "Third Floor"}) {
        b.Add(LayerRecordBytes(name, 1, 1, 96.0f));
    }
    b.S(100).Raw(std::string(256, 'N').data(), 256).U8(1).U8(0).F(96.0f);
    b.S(200);
    EncodeHeader(b, Kind(102, 2), 10351);
    EncodePoints(b, {Point(0, 0), Point(90, 0)}, 10351);
    b.S(300);
    EncodeHeader(b, Kind(201, 2), 10351);
    EncodePoints(b, {Point(40, 0), Point(50, 5)}, 10351);
    LOGFONTA font = {};
    std::memset(font.lfFaceName, 'F', sizeof font.lfFaceName);
    b.S(0).S(9).U8(0);
    EncodeFont(b, font);
    b.L(0).F(0).F(0);
    b.S(400);
    DocumentRecord* mine = doc;
    doc = NewDocument();
    ASSERT_TRUE(Open(b.v));
    EXPECT_EQ(std::strlen(Floor(3)->name), 255u);
    EXPECT_EQ(GetTracePath(doc->settings).size(), 511u);
    ObjectRecord* group = Floor(3)->firstObject;
    ASSERT_NE(group, nullptr);
    ObjectRecord* label = GetDimensionLink(group->firstChild)->label;
    EXPECT_EQ(std::strlen(GetDimensionLabelLink(label)->font.lfFaceName), 31u);
    gCurrentDocument = mine;
    FreeDocumentRecord(mine);
    gCurrentDocument = doc;
}

TEST_F(HostileTest, RecordsOfKindsThatMayNotStandThereAreDropped) {
    OpeningFields o;  // in the middle of a side 90 long
    o.kind = 16, o.a = 0, o.b = 1, o.fromA = 45, o.toB = 45, o.width = 20;
    auto child = [&](Bytes& b, int tag, int16_t kind) {
        b.S(tag);
        EncodeHeader(b, Kind(kind, 2), 10351);
        EncodePoints(b, {Point(35, 0), Point(55, 0)}, 10351);
        EncodeOpening(b, o);
    };
    Bytes file = SmallFile([&](Bytes& b) {
        Object(b, 12, {Point(0, 0), Point(90, 0)});  // a wall with a door, a line and a window
        b.L(3);
        child(b, 201, 16);
        child(b, 201, 6);
        child(b, 201, 17);
        Object(b, 12, {Point(0, 0)});  // a wall of one point cannot host its door
        b.L(1);
        child(b, 201, 16);
        Object(b, 51, {Point(0, 0), Point(90, 0)});  // a deck may hold steps only
        b.L(2);
        child(b, 204, 16);
        child(b, 204, 53);
        Object(b, 201, {Point(0, 0), Point(9, 9)});   // a label on its own
        Object(b, 43, {Point(0, 0), Point(9, 9)});    // a generated tread
        Object(b, 102, {Point(0, 0), Point(90, 0)});  // a dimension whose label is a wall
        b.S(300);
        EncodeHeader(b, Kind(12, 2), 10351);
        EncodePoints(b, {Point(40, 0), Point(50, 5)}, 10351);
        b.S(0).S(9).U8(0);
        EncodeFont(b, LOGFONTA{});
        b.L(0).F(0).F(0);
        b.S(777);  // an unknown tag
        LineRecord(b, 10351, 0, 5);
    });
    DocumentRecord* mine = doc;
    doc = NewDocument();
    ASSERT_TRUE(Open(file.v));
    EXPECT_TRUE(boxes.empty());
    std::vector<int> kinds;
    for (ObjectRecord* x = Floor(0)->firstObject; x; x = x->next) kinds.push_back(x->kind);
    EXPECT_EQ(kinds, (std::vector<int>{12, 12, 51, 102, 6}));
    ObjectRecord* wall = Floor(0)->firstObject;
    ASSERT_EQ(CountChildren(wall), 2u);
    EXPECT_EQ(wall->firstChild->kind, OBJ_DOOR);
    EXPECT_EQ(wall->firstChild->next->kind, OBJ_WINDOW);
    EXPECT_EQ(CountChildren(wall->next), 0u);
    ObjectRecord* deck = wall->next->next;
    ASSERT_EQ(CountChildren(deck), 1u);
    EXPECT_EQ(deck->firstChild->kind, OBJ_DECK_STEPS);
    EXPECT_EQ(GetDimensionLink(deck->next)->label, nullptr);
    gCurrentDocument = mine;
    FreeDocumentRecord(mine);
    gCurrentDocument = doc;
}

TEST_F(HostileTest, AGroupBracketOnlyOpensAfterATopLevelGroup) {
    auto group = [](Bytes& b) {
        b.S(200);
        EncodeHeader(b, Kind(1000, 0), 10351);
        EncodePoints(b, {}, 10351);
    };
    Bytes file = SmallFile([&](Bytes& b) {
        LineRecord(b, 10351, 0, 5);
        b.S(202);  // after a line: ignored
        LineRecord(b, 10351, 10, 15);
        b.S(203);
        group(b);
        b.S(202);
        group(b);
        b.S(202);  // after a member group: ignored, so groups never nest deeper
        LineRecord(b, 10351, 20, 25);
        b.S(203).S(203);
    });
    DocumentRecord* mine = doc;
    doc = NewDocument();
    ASSERT_TRUE(Open(file.v));
    ASSERT_EQ(CountObjects(Floor(0)), 3u);
    EXPECT_EQ(Floor(0)->firstObject->firstChild, nullptr);
    ObjectRecord* outer = Floor(0)->firstObject->next->next;
    ASSERT_EQ(outer->kind, OBJ_GROUP);
    ASSERT_EQ(CountChildren(outer), 1u);  // the member group had no members
    EXPECT_EQ(outer->firstChild->kind, OBJ_LINE);
    gCurrentDocument = mine;
    FreeDocumentRecord(mine);
    gCurrentDocument = doc;
}

}  // namespace

namespace {

TEST_F(HostileTest, StoredVertexAndRowCountsGiveWayToTheChain) {
    struct Case {
        uint32_t storedCount;
        uint16_t storedRows;
        int points;
        uint16_t rows;
    } cases[] = {
        {2, 1, 2, 1},  // as stored
        {9, 1, 2, 1},  // a count the chain does not have
        {4, 2, 4, 2},  // two rows of two
        {4, 3, 4, 1},  // three rows cannot share four points
        {4, 0, 4, 1},  // no rows
        {0, 0, 2, 1},
    };
    Bytes file = SmallFile([&](Bytes& b) {
        for (const Case& c : cases) {
            HeaderFields h = Kind(6, c.storedCount);
            h.rows = c.storedRows;
            b.S(200);
            EncodeHeader(b, h, 10351);
            std::vector<VertexFields> points;
            for (int i = 0; i < c.points; ++i) points.push_back(Point(float(10 * i), 0));
            EncodePoints(b, points, 10351);
        }
    });
    DocumentRecord* mine = doc;
    doc = NewDocument();
    ASSERT_TRUE(Open(file.v));
    ObjectRecord* o = Floor(0)->firstObject;
    for (const Case& c : cases) {
        ASSERT_NE(o, nullptr);
        EXPECT_EQ(o->vertexCount, uint32_t(c.points)) << c.storedCount << "/" << c.storedRows;
        EXPECT_EQ(o->rowCount, c.rows) << c.storedCount << "/" << c.storedRows;
        o = o->next;
    }
    gCurrentDocument = mine;
    FreeDocumentRecord(mine);
    gCurrentDocument = doc;
}

}  // namespace
