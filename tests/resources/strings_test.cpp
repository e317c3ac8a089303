// The status texts of the string table that the buttons of the palette tools
// show while the pointer is over them.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "plat/harness.h"
#include "resources/resources.h"

namespace {

// The buffer starts zeroed, so an id without a string comes back as an empty text and fails the
// comparison instead of showing stray memory. A text of more than 255 characters would come back
// cut.
std::string StringOf(UINT id) {
    char text[256] = {};
    LoadStringA(GetModuleHandleA(nullptr), id, text, sizeof text);
    return text;
}

TEST(StatusTexts, ThePaletteToolsSayWhatTheyPlaceAndHow) {
    harness::Session session;
    RegisterStrings();
    const struct {
        UINT id;
        const char* text;
    } cases[] = {
        {5248,
         "Object Tool - used for placing Furniture Objects in the design (click-and-drag objects "
         "into the 2D plan view)"},
        {5251,
         "Plant Tool - used for placing plants in the design (click-and-drag plants into the 2D "
         "plan view)"},
        {3400,
         "Texture Tool - used for applying textures to 3D surfaces (click-and-drag textures onto "
         "3D surfaces in 3D Orbisk window)"},
        {3401,
         "Color Tool - used for applying colors to 3D surfaces (click-and-drag colors onto 3D "
         "surfaces in 3D Orbisk window)"},
    };
    // Every case passes through this one line, so the id is added to the failure message to tell
    // which entry of the table differs.
    for (const auto& c : cases) EXPECT_EQ(StringOf(c.id), c.text) << c.id;
}

}  // namespace
