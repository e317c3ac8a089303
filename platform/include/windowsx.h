// Message-cracking helpers.
#pragma once

#include "windows.h"

// The cast to short restores the sign: a low word of 0xFFFB becomes -5, not 65531. Positions left
// of or above the origin need this.
#define GET_X_LPARAM(lp) ((int)(short)LOWORD(lp))
#define GET_Y_LPARAM(lp) ((int)(short)HIWORD(lp))
#define GET_WM_COMMAND_ID(wp, lp) LOWORD(wp)
#define GET_WM_COMMAND_HWND(wp, lp) ((HWND)(lp))
#define GET_WM_COMMAND_CMD(wp, lp) HIWORD(wp)
// The result is the pen selected before. Keep it and select it back before deleting the new pen,
// since an object should not be deleted while a device context holds it.
#define SelectPen(hdc, pen) ((HPEN)SelectObject((hdc), (HGDIOBJ)(HPEN)(pen)))
#define SelectBrush(hdc, brush) ((HBRUSH)SelectObject((hdc), (HGDIOBJ)(HBRUSH)(brush)))
#define SelectFont(hdc, font) ((HFONT)SelectObject((hdc), (HGDIOBJ)(HFONT)(font)))
#define SelectBitmap(hdc, bmp) ((HBITMAP)SelectObject((hdc), (HGDIOBJ)(HBITMAP)(bmp)))
#define DeletePen(pen) DeleteObject((HGDIOBJ)(HPEN)(pen))
#define DeleteBrush(brush) DeleteObject((HGDIOBJ)(HBRUSH)(brush))
#define DeleteFont(font) DeleteObject((HGDIOBJ)(HFONT)(font))
#define DeleteBitmap(bmp) DeleteObject((HGDIOBJ)(HBITMAP)(bmp))
#define GetStockBrush(i) ((HBRUSH)GetStockObject(i))
#define GetStockPen(i) ((HPEN)GetStockObject(i))
#define GetStockFont(i) ((HFONT)GetStockObject(i))
