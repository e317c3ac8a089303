// The parts lists of composite objects. A parts list is a chain of generated
// parts whose head is held by the owner (its kind data, or an OpeningInfo's
// first part). The builders fill them; disposing of the owner frees them.
// Parts are linked and unlinked only through these routines, which keep the
// head.
#pragma once

#include "model/records.h"

// Appends a part at the tail of the list; the part must be in no other chain.
void AppendPart(ObjectRecord** head, ObjectRecord* part);
// Disposes of every part of the list and clears the head.
void FreePartsList(ObjectRecord** head);
