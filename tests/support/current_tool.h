// The model asks the tools which tool is current (model/upcalls.h). A test of
// the layers below the tools makes one current with SetCurrentTool.
#pragma once

#include <cstdint>

#include "model/upcalls.h"

inline constexpr uint16_t kPointerTool = 200;  // TOOL_POINTER
inline constexpr uint16_t kNoTool = 0xFFFF;    // TOOL_NONE

inline uint16_t gTestCurrentTool = kNoTool;

inline void SetCurrentTool(uint16_t tool) {
    gTestCurrentTool = tool;
    gModelUpcalls.CurrentTool = [] { return gTestCurrentTool; };
}
