// Choosing an installed face for a LOGFONT, through fontconfig.
#pragma once

#include <string>
#include <vector>

#include "windows.h"

namespace plat::text {

enum class FamilyClass { Sans, Serif, Mono };

// One installed face file and what it provides.
struct FaceChoice {
    std::string file;     // font file path
    int index = 0;        // face index inside the file
    std::string family;   // the installed family name
    bool bold = false;    // the face itself is bold (weight >= semibold)
    bool italic = false;  // the face itself is italic or oblique
    bool fixedPitch = false;
    FamilyClass cls = FamilyClass::Sans;
    bool found = false;  // false only when no scalable font is installed at all
};

// The installed face nearest to a face name, weight and slant:
// "Arial", "MS Sans Serif", "Helvetica", "System" and unknown names go to
// the metric-compatible sans face (Liberation Sans, else DejaVu Sans);
// "Times New Roman" to the serif and "Courier New"/"Courier" to the mono
// face; an installed family by its own name. An empty name picks the face
// by pitch and family. Results are cached.
FaceChoice MatchFace(const char* faceName, BYTE pitchAndFamily, bool bold, bool italic);

// The name GetTextFace reports: the requested name when it is one of the
// well-known names above or installed, else the installed family used.
std::string ReportedFaceName(const char* faceName, const FaceChoice& choice);

// The faces a font chooser offers: the well-known names above that stand
// for installed faces, then the installed scalable families (the first name
// of each), each once, sorted without regard to case.
std::vector<std::string> ListFaces();

// Drops the cache and releases fontconfig (FcFini). Matching afterwards
// starts fontconfig again.
void ShutdownMatching();

}  // namespace plat::text
