// What the status bar shows with a text on it: the face colour and the text
// in the bar's font with its baseline at (5, 10), the pixels of the client
// rectangle r row by row.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

inline std::vector<COLORREF> StatusBarWithText(const std::string& text, const RECT& r) {
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, r.right, r.bottom);
    HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
    HBRUSH face = CreateSolidBrush(GetSysColor(COLOR_3DFACE));
    FillRect(dc, &r, face);
    HFONT font = CreateFontA(-11, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 52, "Arial");
    HGDIOBJ oldFont = SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    SetTextAlign(dc, TA_BASELINE);
    TextOutA(dc, 5, 10, text.c_str(), static_cast<int>(text.size()));
    std::vector<COLORREF> px;
    for (int y = 0; y < r.bottom; ++y)
        for (int x = 0; x < r.right; ++x) px.push_back(GetPixel(dc, x, y));
    SelectObject(dc, oldFont);
    SelectObject(dc, oldBitmap);
    DeleteObject(font);
    DeleteObject(face);
    DeleteObject(bitmap);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
    return px;
}
