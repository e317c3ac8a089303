// The colour chooser's own controls: a grid of swatches, the spectrum of
// hues and saturations, the luminance bar and the sample of the colour.
// Each tells its parent of a change with WM_COMMAND (its id, and kChanged,
// or kChosen for a double click on a swatch).
#pragma once

#include "windows.h"

namespace plat::commdlg {

inline constexpr char kGridClass[] = "PlatformColorGrid";
inline constexpr char kSpectrumClass[] = "PlatformColorSpectrum";
inline constexpr char kLumClass[] = "PlatformColorLum";
inline constexpr char kSampleClass[] = "PlatformColorSample";

constexpr WORD kChanged = 1;
constexpr WORD kChosen = 2;

// A grid of count swatches in cols columns; -1: nothing selected.
void GridSetColors(HWND grid, const COLORREF* colors, int count, int cols);
void GridSetColor(HWND grid, int index, COLORREF color);
int GridSelection(HWND grid);
void GridSelect(HWND grid, int index);
COLORREF GridColor(HWND grid, int index);

// Hue (0..239) across, saturation (0..240) upwards.
void SpectrumSet(HWND spectrum, int hue, int sat);
void SpectrumGet(HWND spectrum, int& hue, int& sat);

// Luminance (0..240) of the current hue and saturation.
void LumSet(HWND bar, int hue, int sat, int lum);
int LumGet(HWND bar);

void SampleSet(HWND sample, COLORREF color);

}  // namespace plat::commdlg
