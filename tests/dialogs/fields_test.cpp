// The length and integer fields: what a typed text reads as, and what a field
// shows, through a real edit control.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <string>
#include <vector>

#include "dialogs/dialog_util.h"
#include "dialogs/dialogs.h"
#include "model/document.h"
#include "model/settings.h"
#include "model/units.h"
#include "plat/harness.h"

namespace {

constexpr int kField = 5;

class Fields : public ::testing::Test {
protected:
    void SetUp() override {
        session = std::make_unique<harness::Session>();
        doc = NewDocumentRecord();
        ASSERT_NE(doc, nullptr);
        gCurrentDocument = doc;
        s = doc->settings;
        dialog = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 200, 100, nullptr, nullptr,
                                 nullptr, nullptr);
        CreateWindowExA(0, "EDIT", "", WS_CHILD | ES_AUTOHSCROLL, 0, 0, 100, 20, dialog,
                        reinterpret_cast<HMENU>(intptr_t(kField)), nullptr, nullptr);
    }
    void TearDown() override {
        DestroyWindow(dialog);
        FreeDocumentRecord(doc);
        session.reset();
    }
    float Read(const std::string& text) {
        SetDlgItemTextA(dialog, kField, text.c_str());
        return GetDlgItemLength(dialog, kField);
    }
    void Metric(uint16_t format) {
        Set(s, DS_UNIT_SYSTEM, 4);
        Set(s, DS_NUMBER_FORMAT, format);
    }
    std::unique_ptr<harness::Session> session;
    DocumentRecord* doc = nullptr;
    DesignSettings* s = nullptr;
    HWND dialog = nullptr;
};

// A text that is no length reads as nothing, never as the digits it holds.
TEST_F(Fields, TypedTextsReadAsLengths) {
    struct Case {
        const char* text;
        float length;
    } cases[] = {
        {"5-3", 63},  {"-5-3", -63},   {"5'-3\"", 63}, {"5-", 60},   {"5", 5},     {"--3", 0},
        {" -5", -5},  {"1.5.2", 0},    {"", 0},        {"abc", 0},   {"12\"", 12}, {"-7", -7},
        {"5-3-9", 0}, {"0.25", 0.25},  {".", 0},       {"1e999", 0}, {"-", 0},     {"-.5-1", -7},
        {"-0-3", -3}, {"-0'-3\"", -3}, {"-0-0", 0},    {"1/2", 0.5}, {"1/0", 0},   {"3/8\"", 0.375},
    };
    for (const Case& c : cases) EXPECT_FLOAT_EQ(Read(c.text), c.length) << '"' << c.text << '"';
    // A lone "-" is a plain zero, which shows without a sign.
    EXPECT_FALSE(std::signbit(Read("-")));
    EXPECT_FALSE(std::signbit(Read("-0")));
    EXPECT_FALSE(std::signbit(Read("-0-0")));
}

// A field never filled by SetDlgItemLength is read in the unit the dialog
// form of the design's format shows: centimetres in a metric design under
// two decimals and the whole-inch formats, inches in an English one.
TEST_F(Fields, AnUnfilledFieldIsReadInTheUnitOfTheDialogForm) {
    for (uint16_t format : {5060, 5063, 5064}) {
        Metric(format);
        EXPECT_NEAR(Read("30.48"), 12.0f, 0.001f) << format;
    }
    Set(s, DS_UNIT_SYSTEM, 3);
    Set(s, DS_UNIT_CODE, UNIT_FEET);
    EXPECT_FLOAT_EQ(Read("30"), 2.5f);
    EXPECT_FLOAT_EQ(Read("2-6"), 2.5f);
    // Plain numbers are in the design unit.
    Set(s, DS_NUMBER_FORMAT, 5061);
    EXPECT_FLOAT_EQ(Read("30"), 30.0f);
}

// A unit typed after the number gives the length in that unit, whatever the
// design's unit and number format: millimetres, centimetres and metres in a
// metric design, feet and inches by name or by sign (and feet and inches
// together) in an English one.
TEST_F(Fields, AUnitTypedAfterTheNumberIsTheUnitOfTheLength) {
    struct Case {
        uint16_t system, code;
        const char* text;
        float length;  // in the design unit
    } cases[] = {
        {4, UNIT_INCHES, "0.8 m", 31.496f},    {4, UNIT_INCHES, "80cm", 31.496f},
        {4, UNIT_INCHES, " 800 MM ", 31.496f}, {4, UNIT_METERS, "0.8 m", 0.8f},
        {4, UNIT_METERS, "80 cm", 0.8f},       {4, UNIT_MILLIMETERS, "-0.8m", -800.0f},
        {4, UNIT_CENTIMETERS, "12 mm", 1.2f},  {3, UNIT_INCHES, "5 ft", 60.0f},
        {3, UNIT_INCHES, "5'", 60.0f},         {3, UNIT_INCHES, "5' 3\"", 63.0f},
        {3, UNIT_INCHES, "5 ft 3 in", 63.0f},  {3, UNIT_INCHES, "5'-3", 63.0f},
        {3, UNIT_INCHES, "-5'-3\"", -63.0f},   {3, UNIT_INCHES, "7 in", 7.0f},
        {3, UNIT_INCHES, "5-3\"", 63.0f},      {3, UNIT_FEET, "5 ft", 5.0f},
        {3, UNIT_FEET, "6 in", 0.5f},          {3, UNIT_FEET, "5'-6\"", 5.5f},
        {3, UNIT_METERS, "39.37\"", 1.0f},     {3, UNIT_YARDS, "+3 Ft", 1.0f},
    };
    for (const Case& c : cases) {
        for (uint16_t format : {5058, 5061, 5064}) {
            Set(s, DS_UNIT_SYSTEM, c.system);
            Set(s, DS_UNIT_CODE, c.code);
            Set(s, DS_NUMBER_FORMAT, format);
            EXPECT_NEAR(Read(c.text), c.length, std::fabs(c.length) * 1e-5)
                << '"' << c.text << "\" format " << format;
        }
    }
}

// A text that holds no number, a unit the design's unit system does not
// know, more than one length, or a number it does not end cannot be read; a
// plain number always can, and feet and inches only in an English design.
TEST_F(Fields, OnlyANumberWithAKnownUnitCanBeRead) {
    auto readable = [this](const char* text) {
        SetDlgItemTextA(dialog, kField, text);
        return dlg::LengthReadable(dialog, kField);
    };
    for (uint16_t system : {3, 4}) {
        Set(s, DS_UNIT_SYSTEM, system);
        for (const char* text :
             {"", "abc", "-", ".", " ", "1e999", "12abc", "5 furlongs", "1 2", "m", "5 ft 3 ft",
              "5'-3 cm", "3 m 20", "5\"3", "1.5.2", "--3", "1/0", "5/", "1/2/3"})
            EXPECT_FALSE(readable(text)) << '"' << text << "\" system " << system;
        for (const char* text : {"5", " -5", "0", "3/8", "-5 1/2"})
            EXPECT_TRUE(readable(text)) << '"' << text << "\" system " << system;
    }
    Set(s, DS_UNIT_SYSTEM, 4);
    EXPECT_FALSE(readable("3 ft"));
    EXPECT_FALSE(readable("5'-3\""));
    EXPECT_FALSE(readable("-5-3"));
    EXPECT_TRUE(readable("0.8 m"));
    Set(s, DS_UNIT_SYSTEM, 3);
    EXPECT_FALSE(readable("2 m"));
    EXPECT_TRUE(readable("2 ft"));
    EXPECT_TRUE(readable("-5-3"));
    // What a field shows can always be read, typed or not.
    for (uint16_t system : {3, 4})
        for (uint16_t format = 5058; format <= 5064; ++format) {
            Set(s, DS_UNIT_SYSTEM, system);
            Set(s, DS_NUMBER_FORMAT, format);
            for (uint8_t raw : {0, 1}) {
                SetDlgItemLength(dialog, kField, -63.25f, s, false, raw);
                char text[64] = {};
                GetDlgItemTextA(dialog, kField, text, sizeof text);
                EXPECT_TRUE(readable(text)) << '"' << text << '"';
            }
        }
}

// An angle is a plain number, never converted and never feet and inches: 1-6
// is no angle, not the 18 its parts would make as a length.
TEST_F(Fields, AnAngleIsNeverConverted) {
    Metric(5064);
    SetDlgItemTextA(dialog, kField, "90");
    EXPECT_FLOAT_EQ(GetDlgItemAngle(dialog, kField), 90.0f);
    SetDlgItemTextA(dialog, kField, "22 1/2");
    EXPECT_FLOAT_EQ(GetDlgItemAngle(dialog, kField), 22.5f);
    SetDlgItemTextA(dialog, kField, "1-6");
    EXPECT_FALSE(dlg::AngleReadable(dialog, kField));
    EXPECT_FLOAT_EQ(GetDlgItemAngle(dialog, kField), 0.0f);
}

// Far beyond any design a length saturates, so that converting it to plan
// points in any unit still gives a number.
TEST_F(Fields, LongRunsOfDigitsStayFinite) {
    EXPECT_FLOAT_EQ(Read(std::string(250, '9')), 1e30f);
    EXPECT_FLOAT_EQ(Read("-" + std::string(250, '9')), -1e30f);
    EXPECT_FLOAT_EQ(Read(std::string(250, '9') + "-" + std::string(250, '9')), 1e30f);
    Set(s, DS_UNIT_CODE, UNIT_MILES);
    EXPECT_TRUE(std::isfinite(UnitsToPoints(Read(std::string(250, '9')), s, 0)));
    // A field holds at most 254 characters: the rest is not read.
    EXPECT_FLOAT_EQ(Read(std::string(254, '0') + "7"), 0.0f);
}

TEST_F(Fields, NoLengthWithoutADesign) {
    gCurrentDocument = nullptr;
    EXPECT_EQ(Read("12"), 0.0f);
    gCurrentDocument = doc;
}

TEST_F(Fields, IntegersWithSignsBlanksAndLongRuns) {
    struct Case {
        std::string text;
        int32_t value;
    } cases[] = {
        {"42", 42},
        {"  -17", -17},
        {"\t+8 years", 8},
        {"", 0},
        {"abc", 0},
        {"- 3", 0},
        {"12-4", 12},
        {std::string(254, '9'), INT32_MAX},
        {"-" + std::string(253, '9'), INT32_MIN},
        {"2147483647", INT32_MAX},
        {"-2147483648", INT32_MIN},
        {"2147483648", INT32_MAX},
    };
    for (const Case& c : cases) {
        SetDlgItemTextA(dialog, kField, c.text.c_str());
        EXPECT_EQ(GetDlgItemInteger(dialog, kField), c.value) << '"' << c.text << '"';
    }
}

TEST_F(Fields, ShownLengthsTakeTheFocusWithTheirTextSelected) {
    ShowWindow(dialog, SW_SHOW);
    Set(s, DS_NUMBER_FORMAT, 5064);
    SetDlgItemLength(dialog, kField, 63.0f, s, true, 1);
    char text[32];
    GetDlgItemTextA(dialog, kField, text, sizeof text);
    EXPECT_STREQ(text, "5'-3\"");
    HWND field = GetDlgItem(dialog, kField);
    EXPECT_EQ(GetFocus(), field);
    DWORD start = 0, end = 0;
    SendMessageA(field, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                 reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, 0u);
    EXPECT_EQ(end, 5u);
    // The dialog form of the same format.
    SetDlgItemLength(dialog, kField, 63.0f, s, false, 0);
    GetDlgItemTextA(dialog, kField, text, sizeof text);
    EXPECT_STREQ(text, "63.00\"");
    SetDlgItemInteger(dialog, kField, -12, false);
    GetDlgItemTextA(dialog, kField, text, sizeof text);
    EXPECT_STREQ(text, "-12");
}

TEST_F(Fields, UnitsOutsideTheTableLeaveValuesUnconverted) {
    for (uint16_t code : {0, 9, 65535}) {
        Set(s, DS_UNIT_CODE, code);
        EXPECT_FLOAT_EQ(UnitsToInches(7.5f, s), 7.5f) << code;
        EXPECT_FLOAT_EQ(InchesToUnits(7.5f, s), 7.5f) << code;
    }
    Set(s, DS_UNIT_CODE, 2);
    EXPECT_FLOAT_EQ(UnitsToInches(2.0f, s), 24.0f);
    EXPECT_FLOAT_EQ(UnitsToInches(2.0f, nullptr), 2.0f);
}

// Every unit code, unit system, number format and form of a field.
struct FieldCase {
    uint16_t code, system, format;
    uint8_t raw;
};

std::vector<FieldCase> AllFieldCases() {
    std::vector<FieldCase> all;
    for (uint16_t code = 1; code <= 8; ++code)
        for (uint16_t system : {3, 4})
            for (uint16_t format = 5057; format <= 5064; ++format)
                for (uint8_t raw : {0, 1}) all.push_back({code, system, format, raw});
    return all;
}

// The unit a field's text names and half a step of its last digit, in inches
// (0 when the text names no unit: the design unit).
double HalfStepInInches(const std::string& text, const DesignSettings* s, double* perUnit) {
    size_t point = text.find('.');
    int decimals = 0;
    if (point != std::string::npos)
        while (point + 1 + decimals < text.size() && std::isdigit(text[point + 1 + decimals]))
            ++decimals;
    double half = 0.5 * std::pow(10.0, -decimals);
    if (text.find(" cm") != std::string::npos) {
        *perUnit = 0.3937;
    } else if (text.find('"') != std::string::npos) {
        *perUnit = 1.0;
    } else {
        *perUnit = UnitsToInches(1.0f, s);
    }
    return half * *perUnit;
}

TEST_F(Fields, ALengthShownIsReadBackAsItWasInEveryUnitSystemAndFormat) {
    for (const FieldCase& c : AllFieldCases()) {
        Set(s, DS_UNIT_CODE, c.code);
        Set(s, DS_UNIT_SYSTEM, c.system);
        Set(s, DS_NUMBER_FORMAT, c.format);
        for (float value : {0.5f, 7.3125f, 96.0f, -2.0f / 3.0f}) {
            SCOPED_TRACE(testing::Message()
                         << "unit " << c.code << " system " << c.system << " format " << c.format
                         << " raw " << int(c.raw) << " value " << value);
            SetDlgItemLength(dialog, kField, value, s, false, c.raw);
            // Untouched, the field gives back the very length it shows.
            EXPECT_EQ(GetDlgItemLength(dialog, kField), value);
            // Typed again as shown, it is the length within the last digit
            // shown, counted in the unit the text names.
            char text[256] = {};
            GetDlgItemTextA(dialog, kField, text, sizeof text);
            const std::string shown = text;
            SetDlgItemTextA(dialog, kField, (shown + " ").c_str());
            double perUnit = 1.0;
            const double half = HalfStepInInches(shown, s, &perUnit);
            const double inches = UnitsToInches(GetDlgItemLength(dialog, kField), s);
            EXPECT_NEAR(inches, UnitsToInches(value, s), half + 1e-5 * std::fabs(inches) + 1e-6)
                << '"' << shown << '"';
        }
    }
}

// What a user types is taken in the unit the field shows: centimetres in a
// metric design (91.44 is 36 inches), inches in an English one (3-0 too),
// whatever the design unit; the plain formats take the design unit.
TEST_F(Fields, ATypedLengthIsTakenInTheUnitItsFieldShows) {
    for (const FieldCase& c : AllFieldCases()) {
        Set(s, DS_UNIT_CODE, c.code);
        Set(s, DS_UNIT_SYSTEM, c.system);
        Set(s, DS_NUMBER_FORMAT, c.format);
        SCOPED_TRACE(testing::Message() << "unit " << c.code << " system " << c.system << " format "
                                        << c.format << " raw " << int(c.raw));
        SetDlgItemLength(dialog, kField, 1.0f, s, false, c.raw);
        const bool marked = c.format == 5060 || c.format == 5063 || c.format == 5064;
        const bool metric = c.system == 4;
        SetDlgItemTextA(dialog, kField, metric ? "91.44" : "36");
        const float typed = GetDlgItemLength(dialog, kField);
        if (marked) {
            EXPECT_NEAR(UnitsToInches(typed, s), 36.0, 36e-5);
        } else {
            EXPECT_FLOAT_EQ(typed, metric ? 91.44f : 36.0f);
        }
        if (marked && !metric) {
            SetDlgItemTextA(dialog, kField, "3-0");
            EXPECT_NEAR(UnitsToInches(GetDlgItemLength(dialog, kField), s), 36.0, 36e-5);
        }
    }
}

}  // namespace
