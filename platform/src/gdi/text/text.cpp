// Placeholder of the text module until FreeType rendering lands: fonts exist
// and keep their LOGFONT, text output draws nothing.
#include <cstring>

#include "gdi/text_seam.h"

namespace plat::text {

gdi::FontImpl* CreateFontImpl(const LOGFONTA&) { return nullptr; }
void DestroyFontImpl(gdi::FontImpl*) {}

HFONT StockFont(int index) {
    static HFONT fonts[32] = {};
    if (index < 0 || index >= 32) return nullptr;
    if (index != SYSTEM_FONT && index != ANSI_VAR_FONT && index != ANSI_FIXED_FONT &&
        index != OEM_FIXED_FONT && index != DEVICE_DEFAULT_FONT && index != SYSTEM_FIXED_FONT &&
        index != DEFAULT_GUI_FONT)
        return nullptr;
    if (!fonts[index]) {
        auto* f = new gdi::Font();
        f->stock = true;
        f->lf.lfHeight = -12;
        std::strcpy(f->lf.lfFaceName, "MS Sans Serif");
        fonts[index] = gdi::Register<HFONT>(f);
    }
    return fonts[index];
}

void Shutdown() {}

}  // namespace plat::text
