// What the dialogs share beside the public helpers of dialogs.h: the current
// settings (CurrentSettings, which every procedure takes at each message and
// does nothing without), running a template modally, centring, colours and
// messages.
#pragma once

#include <windows.h>

#include <cstdint>
#include <initializer_list>
#include <string>

#include "model/document.h"
#include "model/records.h"

struct DesignSettings;

namespace dlg {

// Runs the template modally, owned by the frame, from the program instance,
// with no creation parameter; the result as a 16-bit value. A dialog that
// left a setting of the current design changed (its OK stored another
// value) marks the design modified; a cancelled one, or an OK that stored
// every value as it was, does not.
int Run(int templateId, DLGPROC proc);

// Centres the window on the screen without resizing or activating it.
void Center(HWND window);

// A colour reference as a colour of the settings (each 8-bit channel times
// 257), the way back of ToColorRef (model/records.h).
RGB16 FromColorRef(COLORREF color);

// A task-modal message with the information icon and the program's title.
void Inform(const char* text);

// The absolute value of the length typed into a field; a field left as
// SetDlgItemLength filled it gives back the length it shows.
float AbsLength(HWND dialog, int item);

// What the number of a length field counts: the design unit, inches or
// centimetres, as the field's number format and unit system show it.
enum class LengthUnit { Design, Inches, Centimetres };

// The unit of the number FormatLength writes for the settings in the form
// raw (0 the dialog form, 1 the raw form).
LengthUnit FormattedUnit(const DesignSettings* s, uint8_t raw);

// The decimals of the number FormatLength writes for the settings in the
// form raw: one step of the last of them is the least length above zero the
// field shows.
int FormattedDecimals(const DesignSettings* s, uint8_t raw);

// A least length as a message names it: the amount in the unit, with the
// unit's mark as FormatLength writes it (" for inches, " cm"), written with
// at least `decimals` decimals and as many more as show it exactly, or
// rounded up at nine, so that the length named can be typed and is taken.
void FormatLeast(double amount, LengthUnit unit, int decimals, char* out, size_t size);

// True while a length field still shows the text SetDlgItemLength gave it:
// reading it then gives back the very value shown.
bool LengthUntouched(HWND dialog, int item);

// Whether a length field can be read: it shows what SetDlgItemLength put
// there, or its text is a length (ReadTypedLength): a whole number, a
// decimal, a fraction or a whole number and a fraction, with or without a
// unit of the design's unit system after it (mm, cm, m; ft, in, ' and ",
// feet and inches as 10'-6 3/8" or 5-3).
bool LengthReadable(HWND dialog, int item);

// A length field of a dialog, declared with the least length it takes: any
// length (an elevation, an offset, a move, a nudge may be negative), one
// greater than zero (a thickness, height, width, depth, spacing or size: at
// least kLeastSize, the same length in every design), or one of at least
// `inches`. It stands for its control id wherever one is wanted. `name`
// names the field in the messages where its label does not.
struct LengthField {
    enum class Least : uint8_t { Any, AboveZero, AtLeast };
    int id;
    Least least;
    float inches;
    const char* name;
    constexpr operator int() const { return id; }
};

constexpr LengthField AnyLength(int id) {
    return {id, LengthField::Least::Any, 0.0f, nullptr};
}

constexpr LengthField PositiveLength(int id, const char* name = nullptr) {
    return {id, LengthField::Least::AboveZero, 0.0f, name};
}

constexpr LengthField LengthAtLeast(int id, float inches) {
    return {id, LengthField::Least::AtLeast, inches, nullptr};
}

// The least length of a size that must be greater than zero, in inches:
// a 64th of an inch (about 0.4 mm), smaller than any real part, in every
// design whatever its unit and number format.
inline constexpr double kLeastSize = 1.0 / 64.0;

// The visible fields of the list that cannot be read, or that hold a length
// below the least their declaration takes, are refused: the first one is
// named by its label in a message (which gives the least length where that
// is the fault, in the unit the field's numbers count in), takes the focus
// with its text selected, and the answer is false. The dialog then stays
// open and keeps every value. A field left as SetDlgItemLength filled it is
// never refused. A text with a comma is told to write its decimals after a
// point.
// With `plainCode` (a unit code; the lot's feet or metres), the fields'
// plain numbers count in that unit, not in the unit their format shows: a
// plain number is held to its least in that unit, a length typed with its
// own unit in that one, and the least is named in `plainCode`.
bool LengthsReadable(HWND dialog, std::initializer_list<LengthField> fields,
                     uint16_t plainCode = 0);

// Whether a field holds a plain number (ReadTypedNumber: 7, 7.5, 1/2,
// 7 1/2, with a sign and no unit; a roof's pitch), or still shows what
// SetDlgItemLength put there.
bool NumberReadable(HWND dialog, int item);

// The visible fields of the list that do not hold a plain number are refused
// as LengthsReadable refuses a length ("The Custom Pitch must be a number
// such as 6, 5.5, 3/8 or 5 1/2."): the first one is named, takes the focus
// with its text selected, and the answer is false.
bool NumbersReadable(HWND dialog, std::initializer_list<int> fields);

// Whether an angle field can be read: it is empty (an angle of 0) or holds a
// plain number of degrees or radians (ReadTypedNumber: 22.5, 1/2, 22 1/2,
// 22-1/2, -7 1/2; no unit, and no "-" between two whole numbers).
bool AngleReadable(HWND dialog, int item);

// The visible angle fields of the list that cannot be read are refused as
// LengthsReadable refuses a length ("The Angle must be a number such as 90,
// 22.5, 1/2 or 22 1/2."), the dialog left open.
bool AnglesReadable(HWND dialog, std::initializer_list<int> fields);

// Shows the message, gives the field the focus and selects all its text: a
// refused field. The answer is false, for the caller to return.
bool Refuse(HWND dialog, int item, const std::string& message);

// The OK and Cancel buttons of a dialog, for the command `id`. OK refuses
// the length fields of the list that cannot be read or lie below their least
// (LengthsReadable: the dialog stays open); otherwise it stores what the
// dialog shows (store()) and ends it with 1. Cancel ends it with 0. Any other
// command is left to the procedure (FALSE).
template <typename Store>
INT_PTR EndOnOkOrCancel(HWND dialog, int id, std::initializer_list<LengthField> lengths,
                        Store&& store) {
    switch (id) {
        case IDOK:
            if (!LengthsReadable(dialog, lengths)) return TRUE;
            store();
            EndDialog(dialog, 1);
            return TRUE;
        case IDCANCEL: EndDialog(dialog, 0); return TRUE;
        default: return FALSE;
    }
}

// The name of a field as its label gives it ("Deck Elevation" for the field
// after "Deck Elevation:"), with the words of its group where the label alone
// does not tell it ("Custom Thickness", "Snap Grid Horizontal").
std::string FieldName(HWND dialog, int item);

// A length typed with its unit (or as feet and inches), in inches; false for
// a plain number, a text that cannot be read and a field left as shown.
bool TypedInches(HWND dialog, int item, double* inches);

// The check state of a check box as 1 or 0.
uint8_t Checked(HWND dialog, int item);

// The leading decimal number of a text: blanks, a sign, digits, a point
// and digits (no exponent), saturated to the range of a float.
float LeadingNumber(const char* text);

// A value truncated toward zero to 32 bits; beyond them it saturates, and a
// value that is not a number is 0.
int32_t Trunc32(double value);

// The height of a door's or window's wall in plan points (96 inches without
// one).
float HostWallHeight(const ObjectRecord* opening, const DesignSettings* s);

}  // namespace dlg
