// The geometry of the design model: Hermite curves, view projection, curve
// handles and offset outlines, texture coordinates, transforms, hit tests,
// flattening and row operations. The line geometry module and the rounding
// helper come from shared/; the units from model/units.h.
#pragma once

#include "shared/gnrlmath.h"
#include "shared/rounding.h"
#include "model/units.h"
#include "model/curves.h"
#include "model/projection.h"
#include "model/outlines.h"
#include "model/texture_coords.h"
#include "model/transforms.h"
#include "model/hit_tests.h"
#include "model/flatten.h"
#include "model/rows.h"
