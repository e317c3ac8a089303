// The builders' pseudo-random sequence started again, as a new program
// starts it (tests that compare generated parts start from the same state).
#pragma once

#include <cstdint>

#include "builders/build_util.h"

inline void ResetBuilderRandom(uint32_t state = 1) {
    gBuilderRandomState = state;
}
