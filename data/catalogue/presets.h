// The presets of the drawing tools under the program folder's "Textures":
// templates written by the program's own design-file writer from designs
// made with the tools' object makers, each with the preview the plan view
// draws of it, and the previews of the door, window and gate presets, which
// set tool defaults instead of inserting a template.
#pragma once

#include <string>

namespace cat {

// Needs the layers connected (ConnectTools) and no current design; leaves
// none current.
void WritePresets(const std::string& app);

}  // namespace cat
