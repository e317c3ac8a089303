// What the rest of GDI needs of the text module (gdi/text/).
#pragma once

#include "gdi_objects.h"

namespace plat::text {

// Builds the face and size data of a font from its LOGFONT (font matching,
// FreeType face). Never fails: an unknown face falls back to a sans face.
gdi::FontImpl* CreateFontImpl(const LOGFONTA& lf);
void DestroyFontImpl(gdi::FontImpl* impl);
// The stock fonts (SYSTEM_FONT, ANSI_VAR_FONT, ANSI_FIXED_FONT, OEM_FIXED_FONT,
// DEVICE_DEFAULT_FONT, SYSTEM_FIXED_FONT, DEFAULT_GUI_FONT); null for other ids.
HFONT StockFont(int index);
// Releases faces, caches and fontconfig at exit.
void Shutdown();

}  // namespace plat::text
