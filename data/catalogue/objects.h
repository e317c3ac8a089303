// The object library of the program folder: deck and garden furniture, play
// equipment and pools as object files ("Objects\<category>\NAME.VOB") with
// their descriptions (".VOD"), previews (".VPV") and, for the flat symbols,
// the style profile (".OBD") that imports them as 2D symbols.
#pragma once

#include <string>

namespace cat {

// Needs the layers connected (ConnectTools), a sketch window (selections
// and groups are made as in the plan) and no current design; leaves none
// current.
void WriteObjects(const std::string& app);

}  // namespace cat
