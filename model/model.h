// Everything the design model offers.
#pragma once

#include "model/records.h"
#include "shared/rounding.h"
#include "model/settings.h"
#include "model/program.h"
#include "model/document.h"
#include "model/objects.h"
#include "model/text_windows.h"
#include "model/parts_list.h"
#include "model/tool_defaults.h"
#include "model/constructors.h"
#include "model/operations.h"
#include "model/bounds.h"
#include "model/selection.h"
#include "model/units.h"
#include "model/geometry.h"
