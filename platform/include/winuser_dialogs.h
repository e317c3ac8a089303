// Dialogs, standard controls, scroll bars and message boxes.
#pragma once

#include "windef.h"
