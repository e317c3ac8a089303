// The buttons of a caption (close, maximise, restore, minimise), drawn for
// the non-client area and for the menu bar of a maximised MDI child.
#pragma once

#include "windows.h"

namespace plat::wm {

enum class CaptionGlyph { Close, Maximize, Restore, Minimize };

// A raised button face filling r with the glyph centred on it in button
// text (grey text when disabled); pushed, the face is sunken and the glyph
// one pixel down and to the right. An empty r draws nothing.
void DrawCaptionButton(HDC hdc, RECT r, CaptionGlyph glyph, bool pushed, bool enabled = true);

}  // namespace plat::wm
