// Everything the design model offers.
#pragma once

#include "model/records.h"
#include "model/rounding.h"
#include "model/settings.h"
#include "model/document.h"
#include "model/objects.h"
#include "model/constructors.h"
#include "model/operations.h"
#include "model/bounds.h"
#include "model/selection.h"

#if __has_include("model/units.h")
#include "model/units.h"
#endif
#if __has_include("model/geometry.h")
#include "model/geometry.h"
#endif
