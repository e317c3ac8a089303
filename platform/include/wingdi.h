// Graphics device interface: device contexts, drawing objects, bitmaps,
// regions, paths and text.
//
// The object-type codes of GetObjectType (OBJ_PEN, OBJ_REGION, ...) are not
// defined here: the design model uses the OBJ_ prefix for its own kinds.
#pragma once

#include "windef.h"

// ---- Stock objects ---------------------------------------------------------
#define WHITE_BRUSH 0
#define LTGRAY_BRUSH 1
#define GRAY_BRUSH 2
#define DKGRAY_BRUSH 3
#define BLACK_BRUSH 4
#define NULL_BRUSH 5
// Two names for one stock object: shapes drawn with it get an outline and no fill.
#define HOLLOW_BRUSH NULL_BRUSH
#define WHITE_PEN 6
#define BLACK_PEN 7
#define NULL_PEN 8
#define OEM_FIXED_FONT 10
#define ANSI_FIXED_FONT 11
#define ANSI_VAR_FONT 12
#define SYSTEM_FONT 13
#define DEVICE_DEFAULT_FONT 14
#define DEFAULT_PALETTE 15
#define SYSTEM_FIXED_FONT 16
#define DEFAULT_GUI_FONT 17
#define DC_BRUSH 18
#define DC_PEN 19

// ---- Raster operations -----------------------------------------------------
#define R2_BLACK 1
// Each code less one is a truth table. Bits 3 to 0 give the result for pen and destination bits
// 11, 10, 01 and 00. R2_COPYPEN is 13, so 12 or binary 1100: the result is the pen bit whatever
// the destination holds.
#define R2_NOTMERGEPEN 2
#define R2_MASKNOTPEN 3
#define R2_NOTCOPYPEN 4
#define R2_MASKPENNOT 5
#define R2_NOT 6
// Drawing the same figure twice in this mode brings back the old pixels, which suits drag outlines
// that must be erased without a repaint.
#define R2_XORPEN 7
#define R2_NOTMASKPEN 8
#define R2_MASKPEN 9
#define R2_NOTXORPEN 10
#define R2_NOP 11
#define R2_MERGENOTPEN 12
#define R2_COPYPEN 13
#define R2_MERGEPENNOT 14
#define R2_MERGEPEN 15
#define R2_WHITE 16
#define R2_LAST 16

// Bits 16 to 23 are the truth table of the operation, with pattern 0xF0, source 0xCC and
// destination 0xAA. SRCAND therefore carries 0xCC & 0xAA = 0x88, and SRCPAINT carries 0xCC | 0xAA
// = 0xEE.
#define SRCCOPY (DWORD)0x00CC0020
#define SRCPAINT (DWORD)0x00EE0086
#define SRCAND (DWORD)0x008800C6
#define SRCINVERT (DWORD)0x00660046
#define SRCERASE (DWORD)0x00440328
#define NOTSRCCOPY (DWORD)0x00330008
#define NOTSRCERASE (DWORD)0x001100A6
#define MERGECOPY (DWORD)0x00C000CA
#define MERGEPAINT (DWORD)0x00BB0226
// PATCOPY, PATINVERT, DSTINVERT, BLACKNESS and WHITENESS use no source, so they fit PatBlt.
// PATPAINT does combine a source and needs a blit that has one.
#define PATCOPY (DWORD)0x00F00021
#define PATPAINT (DWORD)0x00FB0A09
#define PATINVERT (DWORD)0x005A0049
#define DSTINVERT (DWORD)0x00550009
#define BLACKNESS (DWORD)0x00000042
#define WHITENESS (DWORD)0x00FF0062

// ---- Pens and brushes ------------------------------------------------------
#define PS_SOLID 0
#define PS_DASH 1
#define PS_DOT 2
#define PS_DASHDOT 3
#define PS_DASHDOTDOT 4
#define PS_NULL 5
#define PS_INSIDEFRAME 6
#define PS_USERSTYLE 7
#define PS_ALTERNATE 8
// A pen style packs four fields, each read through its mask. PS_GEOMETRIC | PS_ENDCAP_FLAT |
// PS_DASH is 0x00010201: the style mask yields 1, the end cap mask 0x200 and the type mask
// 0x10000. Comparing the whole value with PS_DASH would fail.
#define PS_STYLE_MASK 0x0000000F
#define PS_ENDCAP_ROUND 0x00000000
#define PS_ENDCAP_SQUARE 0x00000100
#define PS_ENDCAP_FLAT 0x00000200
#define PS_ENDCAP_MASK 0x00000F00
#define PS_JOIN_ROUND 0x00000000
#define PS_JOIN_BEVEL 0x00001000
#define PS_JOIN_MITER 0x00002000
#define PS_JOIN_MASK 0x0000F000
#define PS_COSMETIC 0x00000000
#define PS_GEOMETRIC 0x00010000
#define PS_TYPE_MASK 0x000F0000

#define BS_SOLID 0
#define BS_NULL 1
#define BS_HOLLOW BS_NULL
#define BS_HATCHED 2
#define BS_PATTERN 3
#define BS_INDEXED 4
#define BS_DIBPATTERN 5

#define HS_HORIZONTAL 0
#define HS_VERTICAL 1
#define HS_FDIAGONAL 2
#define HS_BDIAGONAL 3
#define HS_CROSS 4
#define HS_DIAGCROSS 5

// ---- DC state --------------------------------------------------------------
#define TRANSPARENT 1
#define OPAQUE 2

// The fill modes share the numbers 1 and 2 with the background modes above, so a value passed to
// the wrong setter still looks valid.
#define ALTERNATE 1
#define WINDING 2

#define MM_TEXT 1
#define MM_LOMETRIC 2
#define MM_HIMETRIC 3
#define MM_LOENGLISH 4
#define MM_HIENGLISH 5
#define MM_TWIPS 6
// In Win32 the window and viewport extents can be set in this mode and the next one. The isotropic
// mode then adjusts them to keep both axes at one scale.
#define MM_ISOTROPIC 7
#define MM_ANISOTROPIC 8

#define TA_NOUPDATECP 0
#define TA_UPDATECP 1
#define TA_LEFT 0
#define TA_RIGHT 2
// This value contains the TA_RIGHT bit, and TA_BASELINE contains TA_BOTTOM. Mask the whole field
// and compare: (align & 6) == TA_CENTER. A bare test of align & TA_RIGHT would also accept centred
// text.
#define TA_CENTER 6
#define TA_TOP 0
#define TA_BOTTOM 8
#define TA_BASELINE 24

#define ETO_OPAQUE 0x0002
#define ETO_CLIPPED 0x0004

#define BLACKONWHITE 1
#define WHITEONBLACK 2
#define COLORONCOLOR 3
#define HALFTONE 4
#define STRETCH_ANDSCANS BLACKONWHITE
#define STRETCH_ORSCANS WHITEONBLACK
#define STRETCH_DELETESCANS COLORONCOLOR
#define STRETCH_HALFTONE HALFTONE

#define AD_COUNTERCLOCKWISE 1
#define AD_CLOCKWISE 2

#define CLR_INVALID 0xFFFFFFFF
// Where long is 64 bits this is the positive number 4294967295. It equals a DWORD of all ones but
// not an int of -1, so keep the result in a DWORD before comparing.
#define GDI_ERROR (0xFFFFFFFFL)
#define HGDI_ERROR ((HANDLE)(LONG_PTR)-1)

// ---- Regions ---------------------------------------------------------------
#define ERROR 0
// An empty region is a success with a nonzero code. Test against RGN_ERROR for failure and against
// NULLREGION for emptiness.
#define NULLREGION 1
#define SIMPLEREGION 2
#define COMPLEXREGION 3
#define RGN_ERROR ERROR

#define RGN_AND 1
#define RGN_OR 2
#define RGN_XOR 3
// The order of the operands matters here: the result is the first region without the second.
// RGN_COPY takes the first region alone.
#define RGN_DIFF 4
#define RGN_COPY 5

// ---- Device capabilities ---------------------------------------------------
#define DRIVERVERSION 0
#define TECHNOLOGY 2
// The SIZE indices give millimetres and the RES indices give pixels, so the two are not
// interchangeable.
#define HORZSIZE 4
#define VERTSIZE 6
#define HORZRES 8
#define VERTRES 10
#define BITSPIXEL 12
#define PLANES 14
#define NUMBRUSHES 16
#define NUMPENS 18
#define NUMFONTS 22
#define NUMCOLORS 24
#define RASTERCAPS 38
#define LOGPIXELSX 88
// Used to turn points into a font height: -MulDiv(10, 96, 72) is -13 for 10 points at 96 pixels to
// the inch.
#define LOGPIXELSY 90
#define SIZEPALETTE 104
#define NUMRESERVED 106
#define COLORRES 108

#define DT_PLOTTER 0
#define DT_RASDISPLAY 1
#define DT_RASPRINTER 2
#define RC_BITBLT 1
#define RC_PALETTE 0x0100
#define RC_STRETCHBLT 0x0800
#define RC_DI_BITMAP 0x0080
#define RC_DIBTODEV 0x0200

// ---- Fonts -----------------------------------------------------------------
#define LF_FACESIZE 32
#define LF_FULLFACESIZE 64

#define FW_DONTCARE 0
#define FW_THIN 100
#define FW_EXTRALIGHT 200
#define FW_LIGHT 300
#define FW_NORMAL 400
#define FW_REGULAR 400
#define FW_MEDIUM 500
#define FW_SEMIBOLD 600
#define FW_BOLD 700
#define FW_EXTRABOLD 800
#define FW_HEAVY 900

#define ANSI_CHARSET 0
#define DEFAULT_CHARSET 1
#define SYMBOL_CHARSET 2
#define OEM_CHARSET 255

#define OUT_DEFAULT_PRECIS 0
#define OUT_STRING_PRECIS 1
#define OUT_CHARACTER_PRECIS 2
#define OUT_STROKE_PRECIS 3
#define OUT_TT_PRECIS 4
#define OUT_DEVICE_PRECIS 5
#define OUT_RASTER_PRECIS 6
#define OUT_TT_ONLY_PRECIS 7
#define OUT_OUTLINE_PRECIS 8

#define CLIP_DEFAULT_PRECIS 0
#define CLIP_CHARACTER_PRECIS 1
#define CLIP_STROKE_PRECIS 2
#define CLIP_LH_ANGLES (1 << 4)

#define DEFAULT_QUALITY 0
#define DRAFT_QUALITY 1
#define PROOF_QUALITY 2
#define NONANTIALIASED_QUALITY 3
#define ANTIALIASED_QUALITY 4

#define DEFAULT_PITCH 0
#define FIXED_PITCH 1
#define VARIABLE_PITCH 2
// The family fills the high four bits and the pitch the low two, so one byte holds both:
// FIXED_PITCH | FF_MODERN is 0x31.
#define FF_DONTCARE (0 << 4)
#define FF_ROMAN (1 << 4)
#define FF_SWISS (2 << 4)
#define FF_MODERN (3 << 4)
#define FF_SCRIPT (4 << 4)
#define FF_DECORATIVE (5 << 4)

// Despite its name, this bit is set in tmPitchAndFamily when the font has a variable pitch, and
// clear when the pitch is fixed.
#define TMPF_FIXED_PITCH 0x01
#define TMPF_VECTOR 0x02
#define TMPF_DEVICE 0x08
#define TMPF_TRUETYPE 0x04

#define RASTER_FONTTYPE 0x0001
#define DEVICE_FONTTYPE 0x0002
#define TRUETYPE_FONTTYPE 0x0004

// ---- Bitmaps ---------------------------------------------------------------
#define BI_RGB 0L
#define BI_RLE8 1L
#define BI_RLE4 2L
// With this compression the header is followed by three DWORD masks for red, green and blue, so
// code that locates the pixels must count those 12 bytes.
#define BI_BITFIELDS 3L

#define DIB_RGB_COLORS 0
// The colour table then holds 16-bit palette indices instead of RGBQUAD entries, which also halves
// its entry size.
#define DIB_PAL_COLORS 1

#define CBM_INIT 0x04L

// ---- Palettes --------------------------------------------------------------
#define PC_RESERVED 0x01
#define PC_EXPLICIT 0x02
#define PC_NOCOLLAPSE 0x04
#define SYSPAL_ERROR 0
#define SYSPAL_STATIC 1
#define SYSPAL_NOSTATIC 2

// ---- Structures ------------------------------------------------------------
typedef struct tagLOGPEN {
    UINT lopnStyle;
    // A POINT by layout, but the pen's width is in x and y is not used.
    POINT lopnWidth;
    COLORREF lopnColor;
} LOGPEN, *PLOGPEN, *LPLOGPEN;

typedef struct tagLOGBRUSH {
    UINT lbStyle;
    COLORREF lbColor;
    // Its meaning follows lbStyle: an HS_ value for BS_HATCHED, a bitmap handle for BS_PATTERN.
    // The handle is why the field is pointer-sized.
    ULONG_PTR lbHatch;
} LOGBRUSH, *PLOGBRUSH, *LPLOGBRUSH;

typedef struct tagLOGFONTA {
    // Negative asks for a character height, positive for a cell height that includes internal
    // leading, and zero for a default size.
    LONG lfHeight;
    LONG lfWidth;
    // Angles are in tenths of a degree, counted anticlockwise: 900 makes text run straight up.
    LONG lfEscapement;
    LONG lfOrientation;
    LONG lfWeight;
    BYTE lfItalic;
    BYTE lfUnderline;
    BYTE lfStrikeOut;
    BYTE lfCharSet;
    BYTE lfOutPrecision;
    BYTE lfClipPrecision;
    BYTE lfQuality;
    BYTE lfPitchAndFamily;
    // The terminating zero is part of the 32 bytes, so a face name has at most 31 characters.
    CHAR lfFaceName[LF_FACESIZE];
} LOGFONTA, *PLOGFONTA, *LPLOGFONTA;
typedef LOGFONTA LOGFONT;
typedef LPLOGFONTA LPLOGFONT;

typedef struct tagTEXTMETRICA {
    // The height is ascent plus descent. Internal leading lies inside it, while external leading
    // is extra space to add between lines: with 16 and 1, lines are 17 apart.
    LONG tmHeight;
    LONG tmAscent;
    LONG tmDescent;
    LONG tmInternalLeading;
    LONG tmExternalLeading;
    LONG tmAveCharWidth;
    LONG tmMaxCharWidth;
    LONG tmWeight;
    LONG tmOverhang;
    LONG tmDigitizedAspectX;
    LONG tmDigitizedAspectY;
    BYTE tmFirstChar;
    BYTE tmLastChar;
    BYTE tmDefaultChar;
    BYTE tmBreakChar;
    BYTE tmItalic;
    BYTE tmUnderlined;
    BYTE tmStruckOut;
    BYTE tmPitchAndFamily;
    BYTE tmCharSet;
} TEXTMETRICA, *PTEXTMETRICA, *LPTEXTMETRICA;
typedef TEXTMETRICA TEXTMETRIC;
typedef LPTEXTMETRICA LPTEXTMETRIC;

typedef struct tagBITMAP {
    LONG bmType;
    LONG bmWidth;
    LONG bmHeight;
    LONG bmWidthBytes;
    WORD bmPlanes;
    WORD bmBitsPixel;
    LPVOID bmBits;
} BITMAP, *PBITMAP, *LPBITMAP;

// Blue comes first, the reverse of COLORREF. Read as a little-endian DWORD an entry is 0x00RRGGBB,
// so convert through RGB() instead of copying the value.
typedef struct tagRGBQUAD {
    BYTE rgbBlue;
    BYTE rgbGreen;
    BYTE rgbRed;
    BYTE rgbReserved;
} RGBQUAD, *LPRGBQUAD;

typedef struct tagRGBTRIPLE {
    BYTE rgbtBlue;
    BYTE rgbtGreen;
    BYTE rgbtRed;
} RGBTRIPLE;

typedef struct tagBITMAPINFOHEADER {
    DWORD biSize;
    LONG biWidth;
    // A positive height means the rows run from the bottom up, a negative one from the top down;
    // take the absolute value for sizes. Rows are padded to 4 bytes: 5 pixels of 24 bits take 15
    // bytes and occupy 16.
    LONG biHeight;
    WORD biPlanes;
    WORD biBitCount;
    DWORD biCompression;
    DWORD biSizeImage;
    LONG biXPelsPerMeter;
    LONG biYPelsPerMeter;
    // Zero stands for the full table of the bit depth at 8 bits or fewer, so an 8-bit picture with
    // 0 here has 256 entries.
    DWORD biClrUsed;
    DWORD biClrImportant;
} BITMAPINFOHEADER, *LPBITMAPINFOHEADER, *PBITMAPINFOHEADER;

typedef struct tagBITMAPINFO {
    BITMAPINFOHEADER bmiHeader;
    // Declared with one entry but used as a table of variable length. Allocate the header plus the
    // entries: 40 + 256 * 4 = 1064 bytes for a full 8-bit table.
    RGBQUAD bmiColors[1];
} BITMAPINFO, *LPBITMAPINFO, *PBITMAPINFO;

// The file header is 14 bytes with its DWORDs on 2-byte boundaries.
#pragma pack(push, 2)
typedef struct tagBITMAPFILEHEADER {
    WORD bfType;
    DWORD bfSize;
    WORD bfReserved1;
    WORD bfReserved2;
    // Counted from the start of the file header. With a 40-byte header and 256 colours, the pixels
    // follow directly at 14 + 40 + 1024 = 1078.
    DWORD bfOffBits;
} BITMAPFILEHEADER, *LPBITMAPFILEHEADER, *PBITMAPFILEHEADER;
#pragma pack(pop)

// The BITMAP comes first, so a GetObject call with a buffer of just that size can read this part
// of a DIB section.
typedef struct tagDIBSECTION {
    BITMAP dsBm;
    BITMAPINFOHEADER dsBmih;
    DWORD dsBitfields[3];
    HANDLE dshSection;
    DWORD dsOffset;
} DIBSECTION, *LPDIBSECTION;

typedef struct tagPALETTEENTRY {
    BYTE peRed;
    BYTE peGreen;
    BYTE peBlue;
    BYTE peFlags;
} PALETTEENTRY, *PPALETTEENTRY, *LPPALETTEENTRY;

typedef struct tagLOGPALETTE {
    WORD palVersion;
    WORD palNumEntries;
    // One entry is already inside the structure, so a palette of n colours needs
    // sizeof(LOGPALETTE) + (n - 1) * 4 bytes: 8 + 1020 = 1028 for 256.
    PALETTEENTRY palPalEntry[1];
} LOGPALETTE, *PLOGPALETTE, *LPLOGPALETTE;

typedef struct _RGNDATAHEADER {
    DWORD dwSize;
    DWORD iType;
    DWORD nCount;
    DWORD nRgnSize;
    RECT rcBound;
} RGNDATAHEADER;

typedef struct _RGNDATA {
    RGNDATAHEADER rdh;
    // The start of the region's rectangles, nCount RECTs one after another; the structure must be
    // allocated larger to hold them.
    char Buffer[1];
} RGNDATA, *LPRGNDATA;
#define RDH_RECTANGLES 1

// Five LONGs, eight BYTEs and the face name make 20 + 8 + 32 = 60. An 8-byte LONG would break this
// at compile time rather than in data read or written as raw bytes.
static_assert(sizeof(LOGFONTA) == 60, "LOGFONTA is 60 bytes");
// Without the 2-byte packing the compiler would pad after bfType and the size would be 16,
// shifting the fields that follow in a bitmap file.
static_assert(sizeof(BITMAPFILEHEADER) == 14, "BITMAPFILEHEADER is 14 bytes");
static_assert(sizeof(BITMAPINFOHEADER) == 40, "BITMAPINFOHEADER is 40 bytes");
static_assert(sizeof(RGBQUAD) == 4, "RGBQUAD is 4 bytes");
static_assert(sizeof(PALETTEENTRY) == 4, "PALETTEENTRY is 4 bytes");

// ---- Device contexts -------------------------------------------------------
HDC WINAPI CreateCompatibleDC(HDC hdc);
HDC WINAPI CreateDCA(LPCSTR driver, LPCSTR device, LPCSTR output, const void* init);
BOOL WINAPI DeleteDC(HDC hdc);
int WINAPI SaveDC(HDC hdc);
// Takes the level SaveDC returned, or a negative number relative to the current state: -1 is the
// latest save. Going back to an earlier level discards the saves made after it.
BOOL WINAPI RestoreDC(HDC hdc, int saved);
int WINAPI GetDeviceCaps(HDC hdc, int index);
HGDIOBJ WINAPI GetStockObject(int index);
// Returns the object it replaces, which the caller should select back before deleting its own. For
// a region the result is a region code instead of a handle.
HGDIOBJ WINAPI SelectObject(HDC hdc, HGDIOBJ object);
BOOL WINAPI DeleteObject(HGDIOBJ object);
// With a null buffer, Win32 returns the number of bytes needed, which helps with objects of
// varying size such as extended pens.
int WINAPI GetObjectA(HGDIOBJ object, int size, LPVOID buffer);
// Call it before touching a DIB section's pixels directly, so that drawing still queued does not
// land after the access.
BOOL WINAPI GdiFlush(void);

int WINAPI SetROP2(HDC hdc, int mode);
int WINAPI GetROP2(HDC hdc);
int WINAPI SetBkMode(HDC hdc, int mode);
int WINAPI GetBkMode(HDC hdc);
COLORREF WINAPI SetBkColor(HDC hdc, COLORREF color);
COLORREF WINAPI GetBkColor(HDC hdc);
COLORREF WINAPI SetTextColor(HDC hdc, COLORREF color);
COLORREF WINAPI GetTextColor(HDC hdc);
int WINAPI SetPolyFillMode(HDC hdc, int mode);
int WINAPI GetPolyFillMode(HDC hdc);
int WINAPI SetStretchBltMode(HDC hdc, int mode);
int WINAPI GetStretchBltMode(HDC hdc);
UINT WINAPI SetTextAlign(HDC hdc, UINT align);
UINT WINAPI GetTextAlign(HDC hdc);
int WINAPI SetArcDirection(HDC hdc, int direction);
int WINAPI GetArcDirection(HDC hdc);
BOOL WINAPI SetBrushOrgEx(HDC hdc, int x, int y, LPPOINT old);
COLORREF WINAPI GetNearestColor(HDC hdc, COLORREF color);

// ---- Coordinates -----------------------------------------------------------
int WINAPI SetMapMode(HDC hdc, int mode);
int WINAPI GetMapMode(HDC hdc);
BOOL WINAPI SetWindowOrgEx(HDC hdc, int x, int y, LPPOINT old);
BOOL WINAPI GetWindowOrgEx(HDC hdc, LPPOINT point);
// A logical x maps to (x - window origin) * viewport extent / window extent + viewport origin.
// With origins 100 and 10 and extents 100 and 200, x = 150 becomes 50 * 200 / 100 + 10 = 110.
BOOL WINAPI SetWindowExtEx(HDC hdc, int x, int y, LPSIZE old);
BOOL WINAPI GetWindowExtEx(HDC hdc, LPSIZE size);
BOOL WINAPI SetViewportOrgEx(HDC hdc, int x, int y, LPPOINT old);
BOOL WINAPI GetViewportOrgEx(HDC hdc, LPPOINT point);
BOOL WINAPI SetViewportExtEx(HDC hdc, int x, int y, LPSIZE old);
BOOL WINAPI GetViewportExtEx(HDC hdc, LPSIZE size);
BOOL WINAPI OffsetWindowOrgEx(HDC hdc, int dx, int dy, LPPOINT old);
BOOL WINAPI OffsetViewportOrgEx(HDC hdc, int dx, int dy, LPPOINT old);
// Converts the points in place, so keep a copy if the device values are needed later.
BOOL WINAPI DPtoLP(HDC hdc, LPPOINT points, int count);
BOOL WINAPI LPtoDP(HDC hdc, LPPOINT points, int count);
BOOL WINAPI GetDCOrgEx(HDC hdc, LPPOINT point);

// ---- Pens, brushes ---------------------------------------------------------
HPEN WINAPI CreatePen(int style, int width, COLORREF color);
HPEN WINAPI CreatePenIndirect(const LOGPEN* pen);
HPEN WINAPI ExtCreatePen(DWORD style, DWORD width, const LOGBRUSH* brush, DWORD count,
                         const DWORD* styles);
HBRUSH WINAPI CreateSolidBrush(COLORREF color);
HBRUSH WINAPI CreateHatchBrush(int hatch, COLORREF color);
HBRUSH WINAPI CreatePatternBrush(HBITMAP bitmap);
HBRUSH WINAPI CreateBrushIndirect(const LOGBRUSH* brush);

// ---- Lines and shapes ------------------------------------------------------
BOOL WINAPI MoveToEx(HDC hdc, int x, int y, LPPOINT old);
BOOL WINAPI GetCurrentPositionEx(HDC hdc, LPPOINT point);
// The end point itself is not drawn, but it becomes the current position. Chained calls therefore
// do not paint a joint twice, which matters in XOR mode.
BOOL WINAPI LineTo(HDC hdc, int x, int y);
BOOL WINAPI Polyline(HDC hdc, const POINT* points, int count);
BOOL WINAPI PolylineTo(HDC hdc, const POINT* points, DWORD count);
BOOL WINAPI PolyPolyline(HDC hdc, const POINT* points, const DWORD* counts, DWORD polylines);
BOOL WINAPI Polygon(HDC hdc, const POINT* points, int count);
// The counts are signed here but DWORDs in PolyPolyline, so one array cannot serve both without a
// cast.
BOOL WINAPI PolyPolygon(HDC hdc, const POINT* points, const INT* counts, int polygons);
// Needs 3n + 1 points for n curves, 7 for two. PolyBezierTo starts at the current position and
// needs 3n, so 6.
BOOL WINAPI PolyBezier(HDC hdc, const POINT* points, DWORD count);
BOOL WINAPI PolyBezierTo(HDC hdc, const POINT* points, DWORD count);
// The right and bottom edges lie outside the figure: 0, 0, 10, 10 covers pixels 0 to 9 each way.
BOOL WINAPI Rectangle(HDC hdc, int left, int top, int right, int bottom);
BOOL WINAPI RoundRect(HDC hdc, int left, int top, int right, int bottom, int width, int height);
BOOL WINAPI Ellipse(HDC hdc, int left, int top, int right, int bottom);
// The start and end points need not lie on the ellipse: the arc is cut where the lines from its
// centre through them meet the curve. Equal points give the whole ellipse.
BOOL WINAPI Arc(HDC hdc, int left, int top, int right, int bottom, int xStart, int yStart, int xEnd,
                int yEnd);
BOOL WINAPI ArcTo(HDC hdc, int left, int top, int right, int bottom, int xStart, int yStart,
                  int xEnd, int yEnd);
BOOL WINAPI Chord(HDC hdc, int left, int top, int right, int bottom, int xStart, int yStart,
                  int xEnd, int yEnd);
BOOL WINAPI Pie(HDC hdc, int left, int top, int right, int bottom, int xStart, int yStart, int xEnd,
                int yEnd);
COLORREF WINAPI SetPixel(HDC hdc, int x, int y, COLORREF color);
BOOL WINAPI SetPixelV(HDC hdc, int x, int y, COLORREF color);
COLORREF WINAPI GetPixel(HDC hdc, int x, int y);
BOOL WINAPI PatBlt(HDC hdc, int x, int y, int width, int height, DWORD rop);
BOOL WINAPI FloodFill(HDC hdc, int x, int y, COLORREF color);

// ---- Bitmaps and blits -----------------------------------------------------
HBITMAP WINAPI CreateCompatibleBitmap(HDC hdc, int width, int height);
HBITMAP WINAPI CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel,
                            const void* bits);
HBITMAP WINAPI CreateBitmapIndirect(const BITMAP* bitmap);
// The pixel memory returned through bits belongs to the bitmap when section is null, and goes away
// with DeleteObject.
HBITMAP WINAPI CreateDIBSection(HDC hdc, const BITMAPINFO* info, UINT usage, void** bits,
                                HANDLE section, DWORD offset);
HBITMAP WINAPI CreateDIBitmap(HDC hdc, const BITMAPINFOHEADER* header, DWORD init, const void* bits,
                              const BITMAPINFO* info, UINT usage);
LONG WINAPI GetBitmapBits(HBITMAP bitmap, LONG size, LPVOID bits);
LONG WINAPI SetBitmapBits(HBITMAP bitmap, DWORD size, const void* bits);
// With null bits the call fills in the header, so callers can ask for the format first and then
// allocate. The bitmap should not be selected into a device context.
int WINAPI GetDIBits(HDC hdc, HBITMAP bitmap, UINT start, UINT lines, LPVOID bits,
                     LPBITMAPINFO info, UINT usage);
int WINAPI SetDIBits(HDC hdc, HBITMAP bitmap, UINT start, UINT lines, const void* bits,
                     const BITMAPINFO* info, UINT usage);
BOOL WINAPI BitBlt(HDC dst, int x, int y, int width, int height, HDC src, int xSrc, int ySrc,
                   DWORD rop);
BOOL WINAPI StretchBlt(HDC dst, int x, int y, int width, int height, HDC src, int xSrc, int ySrc,
                       int widthSrc, int heightSrc, DWORD rop);
int WINAPI SetDIBitsToDevice(HDC hdc, int xDest, int yDest, DWORD width, DWORD height, int xSrc,
                             int ySrc, UINT startScan, UINT lines, const void* bits,
                             const BITMAPINFO* info, UINT usage);
int WINAPI StretchDIBits(HDC hdc, int xDest, int yDest, int widthDest, int heightDest, int xSrc,
                         int ySrc, int widthSrc, int heightSrc, const void* bits,
                         const BITMAPINFO* info, UINT usage, DWORD rop);

// ---- Regions and clipping --------------------------------------------------
HRGN WINAPI CreateRectRgn(int left, int top, int right, int bottom);
HRGN WINAPI CreateRectRgnIndirect(const RECT* rect);
HRGN WINAPI CreateEllipticRgn(int left, int top, int right, int bottom);
HRGN WINAPI CreateEllipticRgnIndirect(const RECT* rect);
HRGN WINAPI CreatePolygonRgn(const POINT* points, int count, int fillMode);
HRGN WINAPI CreatePolyPolygonRgn(const POINT* points, const INT* counts, int polygons,
                                 int fillMode);
// The destination must be an existing region, whose old contents are replaced. It may also be one
// of the operands, so a region can be grown in a loop.
int WINAPI CombineRgn(HRGN dst, HRGN a, HRGN b, int mode);
BOOL WINAPI SetRectRgn(HRGN rgn, int left, int top, int right, int bottom);
int WINAPI OffsetRgn(HRGN rgn, int dx, int dy);
int WINAPI GetRgnBox(HRGN rgn, LPRECT rect);
BOOL WINAPI PtInRegion(HRGN rgn, int x, int y);
BOOL WINAPI RectInRegion(HRGN rgn, const RECT* rect);
BOOL WINAPI EqualRgn(HRGN a, HRGN b);
// Call it first with null data to learn the byte count, then again with a buffer of that size.
DWORD WINAPI GetRegionData(HRGN rgn, DWORD size, LPRGNDATA data);
BOOL WINAPI FillRgn(HDC hdc, HRGN rgn, HBRUSH brush);
BOOL WINAPI FrameRgn(HDC hdc, HRGN rgn, HBRUSH brush, int width, int height);
BOOL WINAPI PaintRgn(HDC hdc, HRGN rgn);
BOOL WINAPI InvertRgn(HDC hdc, HRGN rgn);
// Works with a copy, so the caller still owns the region and deletes it. A null region removes the
// clipping.
int WINAPI SelectClipRgn(HDC hdc, HRGN rgn);
int WINAPI ExtSelectClipRgn(HDC hdc, HRGN rgn, int mode);
// Returns 1 when a clip region was copied, 0 when there is none and -1 on failure, so a plain
// truth test takes failure for success.
int WINAPI GetClipRgn(HDC hdc, HRGN rgn);
int WINAPI GetClipBox(HDC hdc, LPRECT rect);
int WINAPI IntersectClipRect(HDC hdc, int left, int top, int right, int bottom);
int WINAPI ExcludeClipRect(HDC hdc, int left, int top, int right, int bottom);
int WINAPI OffsetClipRgn(HDC hdc, int dx, int dy);
BOOL WINAPI PtVisible(HDC hdc, int x, int y);
BOOL WINAPI RectVisible(HDC hdc, const RECT* rect);

// ---- Paths -----------------------------------------------------------------
BOOL WINAPI BeginPath(HDC hdc);
// Closes the bracket opened by BeginPath. Filling, stroking, conversion to a region and clipping
// work on the finished path and use it up, so a second use needs a new path.
BOOL WINAPI EndPath(HDC hdc);
BOOL WINAPI AbortPath(HDC hdc);
BOOL WINAPI CloseFigure(HDC hdc);
BOOL WINAPI FillPath(HDC hdc);
BOOL WINAPI StrokePath(HDC hdc);
BOOL WINAPI StrokeAndFillPath(HDC hdc);
HRGN WINAPI PathToRegion(HDC hdc);
BOOL WINAPI SelectClipPath(HDC hdc, int mode);

// ---- Palettes (true colour: they keep their API and change nothing) --------
HPALETTE WINAPI CreatePalette(const LOGPALETTE* palette);
HPALETTE WINAPI SelectPalette(HDC hdc, HPALETTE palette, BOOL background);
UINT WINAPI RealizePalette(HDC hdc);
UINT WINAPI GetPaletteEntries(HPALETTE palette, UINT start, UINT count, LPPALETTEENTRY entries);
UINT WINAPI SetPaletteEntries(HPALETTE palette, UINT start, UINT count,
                              const PALETTEENTRY* entries);
UINT WINAPI GetSystemPaletteEntries(HDC hdc, UINT start, UINT count, LPPALETTEENTRY entries);
UINT WINAPI SetSystemPaletteUse(HDC hdc, UINT use);
UINT WINAPI GetSystemPaletteUse(HDC hdc);
BOOL WINAPI UnrealizeObject(HGDIOBJ object);
UINT WINAPI GetNearestPaletteIndex(HPALETTE palette, COLORREF color);

// ---- Text ------------------------------------------------------------------
HFONT WINAPI CreateFontA(int height, int width, int escapement, int orientation, int weight,
                         DWORD italic, DWORD underline, DWORD strikeOut, DWORD charSet,
                         DWORD outPrecision, DWORD clipPrecision, DWORD quality,
                         DWORD pitchAndFamily, LPCSTR face);
HFONT WINAPI CreateFontIndirectA(const LOGFONTA* font);
BOOL WINAPI TextOutA(HDC hdc, int x, int y, LPCSTR text, int count);
// With dx given, each entry is the distance from one character's origin to the next, so the array
// needs count entries. The text is measured by count and needs no terminating zero.
BOOL WINAPI ExtTextOutA(HDC hdc, int x, int y, UINT options, const RECT* rect, LPCSTR text,
                        UINT count, const INT* dx);
BOOL WINAPI GetTextMetricsA(HDC hdc, LPTEXTMETRICA metrics);
BOOL WINAPI GetTextExtentPoint32A(HDC hdc, LPCSTR text, int count, LPSIZE size);
BOOL WINAPI GetTextExtentPointA(HDC hdc, LPCSTR text, int count, LPSIZE size);
BOOL WINAPI GetCharWidthA(HDC hdc, UINT first, UINT last, LPINT widths);
BOOL WINAPI GetCharWidth32A(HDC hdc, UINT first, UINT last, LPINT widths);
int WINAPI GetTextFaceA(HDC hdc, int size, LPSTR face);
int WINAPI SetTextCharacterExtra(HDC hdc, int extra);
int WINAPI GetTextCharacterExtra(HDC hdc);

#define CreateFont CreateFontA
#define CreateFontIndirect CreateFontIndirectA
#define CreateDC CreateDCA
#define TextOut TextOutA
#define ExtTextOut ExtTextOutA
#define GetTextMetrics GetTextMetricsA
#define GetTextExtentPoint32 GetTextExtentPoint32A
#define GetTextExtentPoint GetTextExtentPointA
#define GetCharWidth GetCharWidthA
#define GetCharWidth32 GetCharWidth32A
#define GetTextFace GetTextFaceA
// Being macros, these names are replaced wherever they appear, class members included. A method
// called GetObject must see this header both where it is declared and where it is called, or the
// names differ.
#define GetObject GetObjectA

// ---- OpenGL in windows (WGL) -------------------------------------------------
// The GL and GLU calls themselves come from <GL/gl.h> and <GL/glu.h>.
typedef struct tagPIXELFORMATDESCRIPTOR {
    WORD nSize;
    WORD nVersion;
    DWORD dwFlags;
    BYTE iPixelType;
    BYTE cColorBits;
    BYTE cRedBits;
    BYTE cRedShift;
    BYTE cGreenBits;
    BYTE cGreenShift;
    BYTE cBlueBits;
    BYTE cBlueShift;
    BYTE cAlphaBits;
    BYTE cAlphaShift;
    BYTE cAccumBits;
    BYTE cAccumRedBits;
    BYTE cAccumGreenBits;
    BYTE cAccumBlueBits;
    BYTE cAccumAlphaBits;
    BYTE cDepthBits;
    BYTE cStencilBits;
    BYTE cAuxBuffers;
    BYTE iLayerType;
    BYTE bReserved;
    DWORD dwLayerMask;
    DWORD dwVisibleMask;
    DWORD dwDamageMask;
} PIXELFORMATDESCRIPTOR, *PPIXELFORMATDESCRIPTOR, *LPPIXELFORMATDESCRIPTOR;

#define PFD_TYPE_RGBA 0
#define PFD_TYPE_COLORINDEX 1
#define PFD_MAIN_PLANE 0
#define PFD_OVERLAY_PLANE 1
// Stored in the BYTE iLayerType this becomes 255, which does not equal -1 when compared as an int;
// cast the constant to BYTE first.
#define PFD_UNDERLAY_PLANE (-1)

#define PFD_DOUBLEBUFFER 0x00000001
#define PFD_STEREO 0x00000002
#define PFD_DRAW_TO_WINDOW 0x00000004
#define PFD_DRAW_TO_BITMAP 0x00000008
#define PFD_SUPPORT_GDI 0x00000010
#define PFD_SUPPORT_OPENGL 0x00000020
#define PFD_GENERIC_FORMAT 0x00000040
#define PFD_NEED_PALETTE 0x00000080
#define PFD_NEED_SYSTEM_PALETTE 0x00000100
#define PFD_SWAP_EXCHANGE 0x00000200
#define PFD_SWAP_COPY 0x00000400
#define PFD_SWAP_LAYER_BUFFERS 0x00000800
#define PFD_GENERIC_ACCELERATED 0x00001000
#define PFD_SUPPORT_DIRECTDRAW 0x00002000
#define PFD_DEPTH_DONTCARE 0x20000000
#define PFD_DOUBLEBUFFER_DONTCARE 0x40000000
#define PFD_STEREO_DONTCARE 0x80000000

int WINAPI ChoosePixelFormat(HDC hdc, const PIXELFORMATDESCRIPTOR* ppfd);
int WINAPI DescribePixelFormat(HDC hdc, int iPixelFormat, UINT nBytes,
                               LPPIXELFORMATDESCRIPTOR ppfd);
// Sets the format that ChoosePixelFormat found, and must come before wglCreateContext. In Win32 a
// window's pixel format can be set once, so another format needs a new window.
BOOL WINAPI SetPixelFormat(HDC hdc, int format, const PIXELFORMATDESCRIPTOR* ppfd);
int WINAPI GetPixelFormat(HDC hdc);
BOOL WINAPI SwapBuffers(HDC hdc);

HGLRC WINAPI wglCreateContext(HDC hdc);
BOOL WINAPI wglDeleteContext(HGLRC hglrc);
// A null context releases the current one, which should be done before wglDeleteContext. The
// current context belongs to the calling thread, and GL calls act on it.
BOOL WINAPI wglMakeCurrent(HDC hdc, HGLRC hglrc);
HGLRC WINAPI wglGetCurrentContext(void);
HDC WINAPI wglGetCurrentDC(void);
// The address of an extension function of the current context, or NULL.
// The layer offers glAddSwapHintRectWIN (GL_WIN_swap_hint).
PROC WINAPI wglGetProcAddress(LPCSTR name);
// Cast the result of wglGetProcAddress to this type before calling it, and test it for null first.
typedef void(WINAPI* PFNGLADDSWAPHINTRECTWINPROC)(int x, int y, int width, int height);
