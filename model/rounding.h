// Rounding of plan values to whole 16-bit coordinates: the one helper lives
// in shared/, which both programs compile.
#pragma once

#include "shared/rounding.h"
