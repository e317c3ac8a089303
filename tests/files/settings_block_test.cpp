// The settings block field by field: every stored byte is kept as read except
// the fields the reader fixes, every field past a shorter block keeps its
// default, and the block goes back into a file unchanged.
#include <random>

#include "files_fixture.h"
#include "fixtures.h"
#include "model_compare.h"

namespace {

struct Fixed {
    size_t offset, size;
};

// The fields that a read sets whatever the file holds.
const Fixed kFixedOnRead[] = {
    {DS_VIEW_ORIENTATION.offset, 2},  // the view of the layers read
    {DS_FOREGROUND_COLOR.offset, 6},  // the screen colours come from the preferences
    {DS_BACKGROUND_COLOR.offset, 6},
    {DS_INACTIVE_COLOR.offset, 6},
    {DS_VIEWING_METHOD.offset, 2},                       // walk-through
    {DS_TRACE_PATH.offset + DS_TRACE_PATH_SIZE - 1, 1},  // the path's terminator
    {DS_TRACE_SHOWN.offset, 1},
    {DS_AUTO_DIMENSIONS.offset, 1},
    {DS_CALLOUTS.offset, 1},
    {DS_FRAMING.offset, 1},
    {DS_STUD_SPACING.offset, 4},
    {DS_MODIFIED.offset, 4},
    {DS_LIGHT_INTENSITY.offset, 4},  // numbers brought into their ranges
    {DS_FLY_ELEVATION.offset, 4},
    {DS_PLANTING_AGE.offset, 4},
};

bool IsFixedOnRead(size_t offset) {
    for (const Fixed& f : kFixedOnRead) {
        if (offset >= f.offset && offset < f.offset + f.size) return true;
    }
    return false;
}

class SettingsBlockTest : public FilesTest {
protected:
    // A file of the version whose block holds noise.
    Bytes NoisyFile(int32_t version, size_t stored, std::vector<uint8_t>& noise) {
        std::mt19937 random{uint32_t(version)};
        noise.resize(DESIGN_SETTINGS_SIZE);
        for (uint8_t& b : noise) b = uint8_t(random());
        Bytes b = FileHeader(version);
        b.L(0x12345678).Raw(noise.data(), stored);  // the length before the block is not used
        for (const char* name : {"First Floor", "Second Floor", "Third Floor"}) {
            b.Add(LayerRecordBytes(name, 1, 1, 96.0f));
        }
        b.S(400);
        return b;
    }
};

TEST_F(SettingsBlockTest, EveryStoredByteIsKeptAndTheRestAreDefaults) {
    DesignSettings* defaults = NewDesignSettings();
    struct Case {
        int32_t version;
        size_t stored;
    } cases[] = {{10000, 794}, {10300, 1418}, {10350, 1444}, {10351, 1444}};
    for (const Case& c : cases) {
        std::vector<uint8_t> noise;
        WriteBytes(Path("noise.VQR"), NoisyFile(c.version, c.stored, noise).v);
        ASSERT_TRUE(DesignFileRead(Path("noise.VQR").c_str())) << c.version;
        const uint8_t* got = doc->settings->bytes;
        for (size_t i = 0; i < DESIGN_SETTINGS_SIZE; ++i) {
            if (IsFixedOnRead(i)) continue;
            const uint8_t want = i < c.stored ? noise[i] : defaults->bytes[i];
            ASSERT_EQ(got[i], want) << "byte " << i << " of version " << c.version;
        }
        EXPECT_EQ(Get(doc->settings, DS_VIEWING_METHOD), 1);
        EXPECT_EQ(Get(doc->settings, DS_MODIFIED), 0u);
        EXPECT_EQ(Get(doc->settings, DS_FRAMING), 0);
        EXPECT_GE(GetStored(doc->settings, DS_STUD_SPACING), 6.0f);
        // Written again, the block is the record as it now lies in memory,
        // with the zoom 1.0.
        std::vector<uint8_t> saved = Saved();
        DesignSettings want = *doc->settings;
        Set(&want, DS_ZOOM, 1.0f);
        EXPECT_EQ(BE32At(saved, 6), 1444u);
        EXPECT_TRUE(std::equal(want.bytes, want.bytes + DESIGN_SETTINGS_SIZE, saved.begin() + 10));
    }
    FreeDesignSettings(defaults);
}

TEST_F(SettingsBlockTest, ReadFixesFollowTheStoredValues) {
    struct Case {
        float stud, read;
        RGB16 ground, groundRead;
    } cases[] = {
        {4.0f, 16.0f, {0, 192, 0}, {0x5F5F, 0x8F8F, 0x2F2F}},
        {6.0f, 6.0f, {0, 192, 1}, {0, 192, 1}},
        {std::nanf(""), 16.0f, {0, 0, 0}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        Bytes b = FileHeader(10351);
        b.Add(SettingsBlockBytes(1444, [&](DesignSettings* s) {
            Set(s, DS_STUD_SPACING, c.stud);
            Set(s, DS_GROUND_COLOR, c.ground);
            Set(s, DS_TRACE_SHOWN, 1);
            Set(s, DS_AUTO_DIMENSIONS, 1);
            Set(s, DS_CALLOUTS, 1);
            Set(s, DS_VIEWING_METHOD, 2);
            std::strcpy(reinterpret_cast<char*>(s->bytes + DS_TRACE_PATH.offset),
                        "C:\\PLANS\\LOT.BMP");
        }));
        for (const char* name : {"First Floor", "Second Floor", "Third Floor"}) {
            b.Add(LayerRecordBytes(name, 1, 1, 96.0f));
        }
        b.S(400);
        WriteBytes(Path("fix.VQR"), b.v);
        ASSERT_TRUE(DesignFileRead(Path("fix.VQR").c_str()));
        const DesignSettings* s = doc->settings;
        EXPECT_EQ(GetStored(s, DS_STUD_SPACING), c.read);
        EXPECT_EQ(Get(s, DS_GROUND_COLOR), c.groundRead);
        EXPECT_EQ(Get(s, DS_TRACE_SHOWN), 0);
        EXPECT_EQ(Get(s, DS_AUTO_DIMENSIONS), 0);
        EXPECT_EQ(Get(s, DS_CALLOUTS), 0);
        EXPECT_EQ(Get(s, DS_VIEWING_METHOD), 1);
        EXPECT_EQ(GetTracePath(s), "C:\\PLANS\\LOT.BMP");  // the path is kept
    }
}

TEST_F(SettingsBlockTest, TheScreenColoursComeFromThePreferences) {
    WritePrivateProfileStringA("BackgroundColor", "Red", "4660",
                               (std::string(gAppDirectory) + "\\V!PREFS.INI").c_str());
    Bytes b = FileHeader(10351);
    b.Add(SettingsBlockBytes(1444, [](DesignSettings* s) {
        Set(s, DS_BACKGROUND_COLOR, RGB16{9, 9, 9});
    }));
    for (const char* name : {"First Floor", "Second Floor", "Third Floor"}) {
        b.Add(LayerRecordBytes(name, 1, 1, 96.0f));
    }
    b.S(400);
    WriteBytes(Path("colors.VQR"), b.v);
    ASSERT_TRUE(DesignFileRead(Path("colors.VQR").c_str()));
    EXPECT_EQ(Get(doc->settings, DS_BACKGROUND_COLOR), (RGB16{4660, 26728, 41120}));
}

}  // namespace
