// The 3D scene written out face by face, every field of every face and
// polygon, with each pointer named by the design record it points into (its
// place in the document: layer, object, child, part, vertex, and the byte
// offset of a field), so that the scenes of two builds of equal designs can
// be compared whole, order included.
#pragma once

#include <string>
#include <vector>

#include "model/records.h"

// One line per face of gSceneFaces, in list order; a pointer into no record
// of the document is written "?", a broken back link "broken".
std::vector<std::string> SceneSignature(const DocumentRecord* doc);
