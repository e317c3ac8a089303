// The wall split the plan view's press handler calls, with the least
// behaviour until the Wall tool lands: a wall segment is not split.
#include "tools/tools.h"

ObjectRecord* SplitWallSegment(ObjectRecord*, VertexRecord*, VertexRecord*) { return nullptr; }
