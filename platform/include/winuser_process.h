// Processes, libraries and registered messages.
#pragma once

#include "windef.h"
