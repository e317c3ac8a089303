// The private scrap byte for byte: what Copy leaves there, and scraps that no
// copy makes (counts no scrap can hold, no end tag, unknown kinds), which a
// paste reads as far as they are whole.
#include <cstdlib>
#include <cstring>

#include "files/stream_write.h"
#include "files_fixture.h"

namespace {

// Checks the private scrap at the level of its bytes, in both directions. One test copies a
// selection and compares the global buffer with records encoded by the byte builder; the other
// puts hand-built bytes in that buffer, pastes, and counts the objects that arrive on the floor.
class Scrap : public FilesTest {
protected:
    // The scrap lives in globals, so it is released here before the base fixture is taken down.
    void TearDown() override {
        FreePrivateScrap();
        FilesTest::TearDown();
    }
    static std::vector<uint8_t> ScrapBytes() {
        return std::vector<uint8_t>(gPrivateScrap, gPrivateScrap + gPrivateScrapSize);
    }
    static void SetScrap(const Bytes& b) {
        FreePrivateScrap();
        // An empty scrap still asks for one byte, because malloc(0) may return null.
        gPrivateScrap = static_cast<uint8_t*>(std::malloc(b.size() ? b.size() : 1));
        std::memcpy(gPrivateScrap, b.v.data(), b.size());
        gPrivateScrapSize = int32_t(b.size());
    }
};

TEST_F(Scrap, ACopyIsTheBodyOfADesignFileWithoutItsLayers) {
    // The selected objects of every floor, in layer order.
    ObjectRecord* line = Make(OBJ_LINE, {{10, 20}, {110, 20}}, Floor(0));
    ObjectRecord* unselected = Make(OBJ_LINE, {{0, 90}, {10, 90}}, Floor(0));
    ObjectRecord* upstairs = Make(OBJ_LINE, {{0, 50}, {10, 50}}, Floor(1));
    SelectDesignObject(unselected, SELECT_OFF, false);
    CopySelection();
    Bytes want;
    for (const ObjectRecord* o : {line, upstairs}) {
        want.S(200);
        EncodeHeader(want, HeaderOf(o), 10351);
        EncodePoints(want, PointsOf(o), 10351);
    }
    // Tag 400 closes the scrap. With two vertices, each line before it takes 2 + 129 + 4 + 226 =
    // 361 bytes.
    want.S(400);
    EXPECT_EQ(ScrapBytes(), want.v);
    EXPECT_EQ(gPasteOffset, 36.0f);
    EXPECT_NE(gScrapLayer, nullptr);
    EXPECT_STREQ(gScrapLayerName, "First Floor");
    EXPECT_EQ(gUsePrivateScrap, 0);
}

TEST_F(Scrap, AScrapNoCopyMakesPastesWhatIsWhole) {
    // The scrap stops right after the count, so no vertex backs the number it claims.
    auto withCount = [](uint32_t count) {
        Bytes b;
        HeaderFields h;
        h.kind = OBJ_LINE;
        b.S(200);
        EncodeHeader(b, h, 10351);
        return b.L(count);
    };
    Bytes line;
    VertexFields a, z;
    z.pos[0] = 30;
    HeaderFields h;
    h.kind = OBJ_LINE;
    h.count = 2;
    line.S(200);
    EncodeHeader(line, h, 10351);
    EncodePoints(line, {a, z}, 10351);
    Bytes wall;
    HeaderFields w;
    w.kind = OBJ_WALL;
    wall.S(200);
    EncodeHeader(wall, w, 10351);
    EncodePoints(wall, {a, z}, 10351);
    // After a wall's vertices comes its child count; 0x80000000 is the lowest value when read as
    // signed.
    wall.L(0x80000000u);
    Bytes unknown;
    HeaderFields u;
    u.kind = -7;
    unknown.S(200);
    EncodeHeader(unknown, u, 10351);
    EncodePoints(unknown, {a}, 10351);
    struct Hostile {
        const char* what;
        Bytes bytes;
        uint32_t pasted;
    };
    for (const Hostile& c :
         {Hostile{"negative vertex count", withCount(0xFFFFFFFFu), 0},
          Hostile{"huge vertex count", withCount(0x7FFFFFFFu), 0},
          Hostile{"negative child count", wall, 0}, Hostile{"no end tag", line, 1},
          Hostile{"a kind no tool makes", Bytes(unknown).S(400), 1},
          Hostile{"a tag no record has", Bytes().S(999).S(12345), 0}}) {
        SCOPED_TRACE(c.what);
        // Objects of the previous case must go first, or they would be counted with this one's.
        DeleteLayerObjects(Floor(0));
        gScrapLayer = nullptr;  // no floor remembered: the working floor takes it
        SetScrap(c.bytes);
        PasteSelection();
        EXPECT_EQ(CountObjects(Floor(0)), c.pasted);
        EXPECT_EQ(gUsePrivateScrap, 0);
        EXPECT_EQ(gPrivateScrapMark, 0);
    }
}

}  // namespace
