// The least of the wall services that the plan view's press handler calls
// before the Wall tool lands: a wall segment is not split.
#include "tools/tools.h"

ObjectRecord* SplitWallSegment(ObjectRecord*, VertexRecord*, VertexRecord*) { return nullptr; }
