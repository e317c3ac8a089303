// The forms a length may be typed in, each typed into a real dialog of the
// program and taken with OK: whole numbers, decimals, fractions, a whole
// number and a fraction, feet and inches with and without their signs, in an
// English and a metric design; and the texts that are no length, refused with
// a message that names the forms a field takes.
#include <cmath>
#include <optional>
#include <string>

#include "dialogs/dialogs.h"
#include "model/objects.h"
#include "model/settings.h"
#include "model/units.h"
#include "resources/command_ids.h"
#include "tests/dialogs/dialog_ui.h"

namespace {

constexpr uint16_t kEnglish = 3, kMetric = 4;
constexpr int kDeckElevation = 5;                     // a length that may be negative
constexpr int kWallCustom = 14, kWallCustomEdit = 5;  // a thickness

const char* const kForms =
    "must be a number such as 6, 5.5, 3/8 or 5 1/2, which may be followed by ";
const char* const kAngleForms = "must be a number such as 90, 22.5, 1/2 or 22 1/2.";
// What a refusal adds for a text with a comma.
const char* const kUsePoint = "  Use a point before the decimals, not a comma: 12.5, not 12,5.";

// A text and what it gives in an English design in inches and in a metric
// design in centimetres (the field's and the design's unit in both); none
// where the design refuses it.
struct Form {
    const char* text;
    std::optional<double> inches, centimetres;
};
constexpr std::nullopt_t kRefused = std::nullopt;

const Form kTyped[] = {
    // Fractions, with and without a whole number, joined by a blank or a "-".
    {"3/8", 0.375, 0.375},
    {"1/2", 0.5, 0.5},
    {"2-3/4", 2.75, 2.75},
    {"5 1/2", 5.5, 5.5},
    {" 5  1/2 ", 5.5, 5.5},
    {"2 - 3/4", 2.75, 2.75},
    {"11/16", 0.6875, 0.6875},
    {"3/2", 1.5, 1.5},
    // With a unit sign or name.
    {"3/4\"", 0.75, kRefused},
    {"1-1/2\"", 1.5, kRefused},
    {"5 1/2\"", 5.5, kRefused},
    {"3/8 in", 0.375, kRefused},
    {"1/2 ft", 6.0, kRefused},
    {"1/2'", 6.0, kRefused},
    {"1-1/2 m", kRefused, 150.0},
    {"3/4 mm", kRefused, 0.075},
    {"5 1/2 cm", kRefused, 5.5},
    // Feet and inches, the inches in any of the forms.
    {"10'-6 3/8\"", 126.375, kRefused},
    {"2' 3/4\"", 24.75, kRefused},
    {"5'-3-1/2\"", 63.5, kRefused},
    {"5 ft 3 1/2 in", 63.5, kRefused},
    {"5-3 1/2", 63.5, kRefused},
    {"5-3-1/2", 63.5, kRefused},
    {"5-1/2\"", 5.5, kRefused},
    // Below zero: the sign is the whole length's.
    {"-1/2", -0.5, -0.5},
    {"-5 1/2", -5.5, -5.5},
    {"-2-3/4", -2.75, -2.75},
    {"-10'-6 3/8\"", -126.375, kRefused},
    // Feet and inches without the foot sign, decimals and signs.
    {"5-3", 63.0, kRefused},
    {"5'-3", 63.0, kRefused},
    {"5'-3\"", 63.0, kRefused},
    {"-5-3", -63.0, kRefused},
    {"-0-3", -3.0, kRefused},
    {"5-", 60.0, kRefused},
    {"1.5", 1.5, 1.5},
    {".5", 0.5, 0.5},
    {"-7", -7.0, -7.0},
    {" -5", -5.0, -5.0},
    {"+3", 3.0, 3.0},
    {"12\"", 12.0, kRefused},
    {"80 cm", kRefused, 80.0},
    // No length: a fraction with a part zero or missing, more than one
    // number, a character that no length holds.
    {"1/0", kRefused, kRefused},
    {"0/4", kRefused, kRefused},
    {"3/", kRefused, kRefused},
    {"/4", kRefused, kRefused},
    {"1/2/3", kRefused, kRefused},
    {"1.5/2", kRefused, kRefused},
    {"5 1/0\"", kRefused, kRefused},
    {"3/8 3/8", kRefused, kRefused},
    {"1 2", kRefused, kRefused},
    {"5-3-9", kRefused, kRefused},
    {"1/2-3", kRefused, kRefused},
    {"--3", kRefused, kRefused},
    {"1.5.2", kRefused, kRefused},
    {"0,5", kRefused, kRefused},
    {"5'-3 1/2 cm", kRefused, kRefused},
    {"abc", kRefused, kRefused},
};

class TypedForms : public DialogUi {
protected:
    // The text typed into a field of the dialog a command opens, then OK:
    // the text of the message shown, "" when the dialog took it and ended.
    std::string Typed(uint16_t command, int choice, int field, const std::string& text) {
        Command(command);
        if (!Dialog()) return "no dialog";
        if (choice) ClickItem(choice);
        Fill(field, text);
        boxes_.clear();
        Enter();
        if (!Dialog()) return boxes_.empty() ? "" : "ended with " + boxes_[0];
        const std::string message =
            boxes_.empty() ? "no message" : boxes_[0].substr(boxes_[0].find('|') + 1);
        Escape();
        return message;
    }
};

TEST_F(TypedForms, EveryFormGivesTheLengthTheUserMeans) {
    DesignSettings* s = Settings();
    for (uint16_t system : {kEnglish, kMetric}) {
        const bool metric = system == kMetric;
        Set(s, DS_UNIT_SYSTEM, system);
        Set(s, DS_UNIT_CODE, metric ? UNIT_CENTIMETERS : UNIT_INCHES);
        const std::string refusal = std::string("The Deck Elevation ") + kForms +
                                    (metric ? "mm, cm or m." : "ft, in, ' or \".");
        for (const Form& f : kTyped) {
            SCOPED_TRACE(testing::Message() << "system " << system << " \"" << f.text << '"');
            const std::optional<double> length = metric ? f.centimetres : f.inches;
            Set(s, DS_DECK_ELEVATION, 99.0f);
            const std::string message = Typed(CMD_CUSTOM_DECK, 0, kDeckElevation, f.text);
            if (length) {
                EXPECT_EQ(message, "");
                EXPECT_NEAR(Get(s, DS_DECK_ELEVATION), *length, std::fabs(*length) * 1e-6);
            } else {
                const bool comma = std::string(f.text).find(',') != std::string::npos;
                EXPECT_EQ(message, refusal + (comma ? kUsePoint : ""));
                EXPECT_EQ(Get(s, DS_DECK_ELEVATION), 99.0f);
            }
        }
    }
}

// A wall's custom thickness in an English design takes the fractions a
// carpenter types, with and without the inch sign.
TEST_F(TypedForms, AWallsCustomThicknessTakesFractions) {
    DesignSettings* s = Settings();
    const struct {
        const char* text;
        float inches;
    } cases[] = {{"3/8", 0.375f},   {"1/2", 0.5f},     {"2-3/4", 2.75f},         {"3/4\"", 0.75f},
                 {"1-1/2\"", 1.5f}, {"5 1/2\"", 5.5f}, {"10'-6 3/8\"", 126.375f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Typed(CMD_CUSTOM_WALL, kWallCustom, kWallCustomEdit, c.text), "");
        EXPECT_FLOAT_EQ(Get(s, DS_WALL_THICKNESS), c.inches);
        EXPECT_FLOAT_EQ(Get(s, DS_WALL_CUSTOM_THICKNESS), c.inches);
    }
    EXPECT_EQ(Typed(CMD_CUSTOM_WALL, kWallCustom, kWallCustomEdit, "3/0"),
              std::string("The Custom Thickness ") + kForms + "ft, in, ' or \".");
}

// An angle's refusal, which asks for a point where the text has a comma.
std::string AngleRefusal(const std::string& text) {
    return std::string("The Angle ") + kAngleForms +
           (text.find(',') != std::string::npos ? kUsePoint : "");
}

constexpr double kPi = 3.14159265358979323846;

// The direction from one point to another, in degrees counter-clockwise on
// the screen (depth grows downward).
double Direction(const float* from, const float* to) {
    return std::atan2(-double(to[2] - from[2]), double(to[0] - from[0])) * 180.0 / kPi;
}

// An angle takes the numbers of a length, with a sign and without a unit, in
// every angle field: the Rotate dialog, Move's polar angle and a hinged
// door's swing. 22 1/2 is 22.5 degrees, never the 2212 its digits make; feet
// and inches (5-3), a unit and a text that is no number are refused with the
// dialog left open and nothing turned, moved or swung; a field left empty
// is 0 (a door's swing of 0 becomes 1 degree).
TEST_F(TypedForms, AnglesAreReadAsTyped) {
    const struct {
        const char* text;
        std::optional<double> degrees;
    } cases[] = {
        {"22 1/2", 22.5},   {"22-1/2", 22.5},  {"1/2", 0.5},      {"-7 1/2", -7.5},
        {"22.5", 22.5},     {"-45", -45.0},    {" +30 ", 30.0},   {"3/4", 0.75},
        {"", 0.0},          {"5-3", kRefused}, {"1-6", kRefused}, {"90 deg", kRefused},
        {"1/0", kRefused},  {"1 2", kRefused}, {"--3", kRefused}, {"abc", kRefused},
        {"12,5", kRefused},
    };
    // Types the text into a field of the open dialog and presses Enter: the
    // message shown, "" when the dialog took the text and ended.
    auto enter = [this](int field, const std::string& text) {
        Fill(field, text);
        if (text.empty()) Key(VK_DELETE);  // the selected text typed away
        boxes_.clear();
        Enter();
        if (!Dialog()) return std::string();
        const std::string message =
            Boxes().empty() ? "no message" : Boxes()[0].substr(Boxes()[0].find('|') + 1);
        Escape();
        return message;
    };
    ObjectRecord* box = Make(OBJ_FILL, {{0, 0}, {100, 0}, {100, 20}}, 1);
    const float* a = box->firstVertex->position;
    const float* b = box->firstVertex->next->position;
    Command(CMD_SELECT_ALL);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << '"' << c.text << '"');
        const std::string taken = c.degrees ? "" : AngleRefusal(c.text);
        // Rotate, in degrees: the box turns by the angle.
        const double heading = Direction(a, b);
        Command(CMD_ROTATE);
        ASSERT_NE(Dialog(), nullptr);
        EXPECT_EQ(enter(3, c.text), taken);
        EXPECT_NEAR(std::remainder(Direction(a, b) - heading, 360.0), c.degrees.value_or(0.0),
                    1e-3);
        // Move, Polar: 10 inches (20 points) in the angle's direction.
        const float was[3] = {a[0], a[1], a[2]};
        Command(CMD_MOVE);
        ASSERT_NE(Dialog(), nullptr);
        ClickItem(10);
        Fill(6, "10");
        EXPECT_EQ(enter(5, c.text), taken);
        if (c.degrees) {
            EXPECT_NEAR(Direction(was, a), *c.degrees, 1e-3);
        } else {
            EXPECT_EQ(a[0], was[0]);
            EXPECT_EQ(a[2], was[2]);
        }
    }
    // A turn in radians reads the same numbers.
    const double heading = Direction(a, b);
    Command(CMD_ROTATE);
    ClickItem(7);
    EXPECT_EQ(enter(3, "1/2"), "");
    EXPECT_NEAR(std::remainder(Direction(a, b) - heading, 360.0), 0.5 * 180.0 / kPi, 1e-3);

    // A hinged door's swing, edited by a double click on the door.
    ObjectRecord* wall = MakeWall({{0, 300}, {300, 300}});
    OpeningInfo* info = GetOpeningInfo(MakeOpening(OBJ_DOOR, wall, 0));
    info->style = 501;
    info->trimWidth = 3.0f;
    Repaint();
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "door \"" << c.text << '"');
        // Each case starts from a swing the field shows as itself.
        const float swing = float(60.0 * kPi / 180.0);
        info->swingAngle = swing;
        DoubleClick(ScreenOf(150, 300));
        ASSERT_NE(Dialog(), nullptr);
        ASSERT_TRUE(Shown(85));
        EXPECT_EQ(enter(85, c.text), c.degrees ? "" : AngleRefusal(c.text));
        if (c.degrees) {
            const double degrees = *c.degrees == 0.0 ? 1.0 : *c.degrees;
            EXPECT_NEAR(gDoorSwingAngle, degrees, 1e-5);
            EXPECT_NEAR(info->swingAngle, degrees * kPi / 180.0, 1e-6);
        } else {
            EXPECT_EQ(info->swingAngle, swing);
        }
    }
}

}  // namespace
