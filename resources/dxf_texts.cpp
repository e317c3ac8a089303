// The texts that frame a DXF export, as custom resources of id 1: "HDRS"
// opens the drawing (the HEADER section, the line type and text style tables,
// an empty BLOCKS section and the start of ENTITIES), "TLRS" closes
// the ENTITIES section and the file. Group codes stand right-aligned in three
// characters and every line ends with CR LF. The layers "0" and "1" that the
// entities use need no table: readers make them as they meet them.
#include <charconv>
#include <string>
#include <vector>

#include "plat/resource_registry.h"
#include "resources/resources.h"

namespace {

// Builds the opening text of a DXF file as pairs of lines, a group code and then its value, and
// registers it with a fixed closing text. HeaderText passes one DxfText through the section and
// table writers, and each appends to the same string, so the order of the calls is the order in
// the file. Each SECTION or TABLE needs its own ENDSEC or ENDTAB, except that ENTITIES stays open
// for the entities and is closed by the closing text.
class DxfText {
public:
    // Pads the code to three characters: 0 becomes "  0" and 70 becomes " 70". The size test keeps
    // the unsigned subtraction from wrapping for longer codes. The value goes in unchanged, so it
    // must hold no line break, or all later pairs would shift.
    DxfText& Pair(int code, const std::string& value) {
        std::string number = std::to_string(code);
        text_ += std::string(number.size() < 3 ? 3 - number.size() : 0, ' ') + number + "\r\n";
        text_ += value + "\r\n";
        return *this;
    }
    // DXF gives y the code of x plus 10: code 10 yields the pairs 10 and 20. Callers that need z
    // add code 30 themselves.
    DxfText& Point(int code, const std::string& x, const std::string& y) {
        return Pair(code, x).Pair(code + 10, y);
    }
    const std::string& Text() const { return text_; }

private:
    std::string text_;
};

struct LineType {
    const char* name;
    const char* description;
    std::vector<double> pattern;  // dashes positive, gaps negative, dots 0
};

// A number with a decimal point whatever the locale, at least one decimal.
std::string Number(double v) {
    // The value must fit in 32 characters in fixed notation, as the short lengths of the patterns
    // and their sums do.
    char buffer[32];
    // to_chars writes the fewest digits that read back as the same value and adds no terminating
    // null, so the string is cut at the returned end.
    auto end = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed).ptr;
    std::string s(buffer, end);
    // Whole numbers come out without a point: 12 becomes "12.0", while 0.25 stays as it is.
    if (s.find('.') == std::string::npos) s += ".0";
    return s;
}

// The line types of the drawing, in inches (the ISO ones in millimetres).
const std::vector<LineType>& LineTypes() {
    // Built on the first call and kept, so the returned reference stays valid. Each non-empty
    // pattern starts with a dash or dot and ends with a gap, so its repeats join cleanly. The ISO
    // types draw a dot as a dash of 0.5.
    static const std::vector<LineType> types = {
        {"CONTINUOUS", "Solid line", {}},
        {"HIDDEN", "Hidden __ __ __ __", {0.25, -0.125}},
        {"HIDDEN2", "Hidden (.5x) _ _ _ _", {0.125, -0.0625}},
        {"HIDDENX2", "Hidden (2x) ____ ____", {0.5, -0.25}},
        {"DASHED", "Dashed __ __ __ __", {0.5, -0.25}},
        {"DASHED2", "Dashed (.5x) _ _ _ _", {0.25, -0.125}},
        {"DASHEDX2", "Dashed (2x) ____ ____", {1.0, -0.5}},
        {"CENTER", "Center ____ _ ____ _", {1.25, -0.25, 0.25, -0.25}},
        {"CENTER2", "Center (.5x) ___ _ ___", {0.75, -0.125, 0.125, -0.125}},
        {"CENTERX2", "Center (2x) ________ __", {2.5, -0.5, 0.5, -0.5}},
        {"PHANTOM", "Phantom ____ _ _ ____", {1.25, -0.25, 0.25, -0.25, 0.25, -0.25}},
        {"PHANTOM2", "Phantom (.5x) __ _ _ __", {0.625, -0.125, 0.125, -0.125, 0.125, -0.125}},
        {"PHANTOMX2", "Phantom (2x) ______ __ __", {2.5, -0.5, 0.5, -0.5, 0.5, -0.5}},
        {"DOT", "Dot . . . . . . .", {0.0, -0.25}},
        {"DOT2", "Dot (.5x) .........", {0.0, -0.125}},
        {"DOTX2", "Dot (2x) .  .  .  .", {0.0, -0.5}},
        {"DASHDOT", "Dash dot __ . __ .", {0.5, -0.25, 0.0, -0.25}},
        {"DASHDOT2", "Dash dot (.5x) _._._._", {0.25, -0.125, 0.0, -0.125}},
        {"DASHDOTX2", "Dash dot (2x) ____  .  ____", {1.0, -0.5, 0.0, -0.5}},
        {"DIVIDE", "Divide ____ . . ____", {0.5, -0.25, 0.0, -0.25, 0.0, -0.25}},
        {"DIVIDE2", "Divide (.5x) __..__..", {0.25, -0.125, 0.0, -0.125, 0.0, -0.125}},
        {"DIVIDEX2", "Divide (2x) ________  .  .", {1.0, -0.5, 0.0, -0.5, 0.0, -0.5}},
        {"BORDER", "Border __ __ . __ __ .", {0.5, -0.25, 0.5, -0.25, 0.0, -0.25}},
        {"BORDER2", "Border (.5x) __.__.__.", {0.25, -0.125, 0.25, -0.125, 0.0, -0.125}},
        {"BORDERX2", "Border (2x) ____  ____  .", {1.0, -0.5, 1.0, -0.5, 0.0, -0.5}},
        {"DOTS", "Dots ...................", {0.0, -0.03125}},
        {"ACAD_ISO02W100", "ISO dash __ __ __", {12.0, -3.0}},
        {"ACAD_ISO03W100", "ISO dash space __    __", {12.0, -18.0}},
        {"ACAD_ISO04W100", "ISO long-dash dot ____ .", {24.0, -3.0, 0.5, -3.0}},
        {"ACAD_ISO05W100", "ISO long-dash double-dot ____ ..", {24.0, -3.0, 0.5, -3.0, 0.5, -3.0}},
        {"ACAD_ISO06W100",
         "ISO long-dash triple-dot ____ ...",
         {24.0, -3.0, 0.5, -3.0, 0.5, -3.0, 0.5, -3.0}},
        {"ACAD_ISO07W100", "ISO dot . . . .", {0.5, -3.0}},
        {"ACAD_ISO08W100", "ISO long-dash short-dash ____ __", {24.0, -3.0, 6.0, -3.0}},
        {"ACAD_ISO09W100",
         "ISO long-dash double-short-dash ____ __ __",
         {24.0, -3.0, 6.0, -3.0, 6.0, -3.0}},
        {"ACAD_ISO10W100", "ISO dash dot __ . __", {12.0, -3.0, 0.5, -3.0}},
        {"ACAD_ISO11W100", "ISO double-dash dot __ __ .", {12.0, -3.0, 12.0, -3.0, 0.5, -3.0}},
        {"ACAD_ISO12W100", "ISO dash double-dot __ . .", {12.0, -3.0, 0.5, -3.0, 0.5, -3.0}},
        {"ACAD_ISO13W100",
         "ISO double-dash double-dot __ __ . .",
         {12.0, -3.0, 12.0, -3.0, 0.5, -3.0, 0.5, -3.0}},
        {"ACAD_ISO14W100",
         "ISO dash triple-dot __ . . .",
         {12.0, -3.0, 0.5, -3.0, 0.5, -3.0, 0.5, -3.0}},
        {"ACAD_ISO15W100",
         "ISO double-dash triple-dot __ __ . . .",
         {12.0, -3.0, 12.0, -3.0, 0.5, -3.0, 0.5, -3.0, 0.5, -3.0}},
    };
    return types;
}

// Each variable is its name under code 9 followed by its value under the code that suits its type:
// 70 for integers, 40 for lengths, 50 for angles, 10 and up for points.
void HeaderSection(DxfText& t) {
    t.Pair(0, "SECTION").Pair(2, "HEADER");
    t.Pair(9, "$LUNITS").Pair(70, "2");
    t.Pair(9, "$LUPREC").Pair(70, "2");
    t.Pair(9, "$AUNITS").Pair(70, "0");
    t.Pair(9, "$AUPREC").Pair(70, "2");
    t.Pair(9, "$ANGBASE").Pair(50, "0.0");
    t.Pair(9, "$ANGDIR").Pair(70, "0");
    t.Pair(9, "$EXTMIN").Point(10, "0.0", "0.0").Pair(30, "0.0");
    t.Pair(9, "$EXTMAX").Point(10, "8.5066666666667", "11.006666666667").Pair(30, "0.0");
    t.Pair(9, "$LIMMIN").Point(10, "0.0", "0.0");
    // The limits repeat the extents in two dimensions, without the z pair, so the two corners
    // should change together.
    t.Pair(9, "$LIMMAX").Point(10, "8.5066666666667", "11.006666666667");
    t.Pair(9, "$ATTMODE").Pair(70, "1");
    t.Pair(9, "$CHAMFERA").Pair(40, "0.25");
    t.Pair(9, "$CHAMFERB").Pair(40, "0.25");
    t.Pair(9, "$FILLETRAD").Pair(40, "0.5");
    t.Pair(9, "$GRIDUNIT").Point(10, "0.25", "0.25");
    t.Pair(9, "$SNAPUNIT").Point(10, "0.25", "0.25");
    t.Pair(9, "$ORTHOMODE").Pair(70, "0");
    t.Pair(9, "$OSMODE").Pair(70, "0");
    t.Pair(9, "$SNAPBASE").Point(10, "0.0", "0.0");
    t.Pair(9, "$TEXTSIZE").Pair(40, "0.25");
    t.Pair(9, "$UCSORG").Point(10, "0.0", "0.0").Pair(30, "0.0");
    t.Pair(0, "ENDSEC");
}

void LineTypeTable(DxfText& t) {
    const auto& types = LineTypes();
    // The count comes from the table itself, so a new line type needs no change here.
    t.Pair(0, "TABLE").Pair(2, "LTYPE").Pair(70, std::to_string(types.size()));
    for (const LineType& lt : types) {
        double length = 0.0;
        // The pattern length counts gaps as positive and dots as nothing: DASHDOT gives 0.5 + 0.25
        // + 0 + 0.25 = 1.0.
        for (double d : lt.pattern) length += d < 0 ? -d : d;
        t.Pair(0, "LTYPE").Pair(2, lt.name).Pair(70, "0").Pair(3, lt.description);
        // Code 73 announces how many code 49 pairs follow, and both come from the same pattern.
        // CONTINUOUS writes 0 elements, length 0.0 and no code 49. The 65 is the character code of
        // "A", the alignment DXF expects.
        t.Pair(72, "65").Pair(73, std::to_string(lt.pattern.size())).Pair(40, Number(length));
        for (double d : lt.pattern) t.Pair(49, Number(d));
    }
    t.Pair(0, "ENDTAB");
}

void StyleTable(DxfText& t) {
    struct Style {
        const char* name;
        const char* font;
        const char* oblique;
    };
    const Style styles[] = {{"STANDARD", "txt", "0.0"},
                            {"ITALIC", "italic.shx", "0.0"},
                            {"SIMPLEX", "simplex.shx", "0.0"},
                            {"COMPLEX", "complex.shx", "0.0"}};
    // This count is written by hand and must match the rows of styles.
    t.Pair(0, "TABLE").Pair(2, "STYLE").Pair(70, "4");
    for (const Style& s : styles) {
        // A height of 0.0 leaves the height open, so each text brings its own.
        t.Pair(0, "STYLE").Pair(2, s.name).Pair(70, "0").Pair(40, "0.0").Pair(41, "1.0");
        // The empty value of code 4, for no big font, still takes a line and keeps codes and
        // values in step. ITALIC slants through its font alone, as its oblique angle is 0.0.
        t.Pair(50, s.oblique).Pair(71, "0").Pair(42, "0.2").Pair(3, s.font).Pair(4, "");
    }
    t.Pair(0, "ENDTAB");
}

std::string HeaderText() {
    DxfText t;
    HeaderSection(t);
    t.Pair(0, "SECTION").Pair(2, "TABLES");
    LineTypeTable(t);
    StyleTable(t);
    t.Pair(0, "ENDSEC");
    t.Pair(0, "SECTION").Pair(2, "BLOCKS").Pair(0, "ENDSEC");
    // No ENDSEC follows: the exported entities come directly after this text.
    t.Pair(0, "SECTION").Pair(2, "ENTITIES");
    return t.Text();
}

}  // namespace

void RegisterDxfTexts() {
    // Both texts have id 1 and are told apart by their resource type.
    plat::res::AddData(1, "HDRS", HeaderText());
    plat::res::AddData(1, "TLRS", "0\r\nENDSEC\r\n0\r\nEOF\r\n");
}
