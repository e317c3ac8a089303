// Reading the hand-off file into gEstimatorList: plants of one name and age
// merge into one entry with a quantity; the lot area and the deck counts are
// kept as read; entries of other kinds play no part in the sheet.
#include <cstdlib>

#include "estimator/estimator.h"
#include "shared/estimator_entry.h"
#include "shared/stream.h"

namespace {

bool AcceptedVersion(int32_t version) {
    return version == FILE_VERSION_10300 || version == FILE_VERSION_10350 ||
           version == FILE_VERSION_10351;
}

void HandleEntry(EstimatorEntry* entry) {
    switch (entry->kind) {
        case ESTIMATE_PLANT:
            if (IncrementPlantQty(entry)) {
                free(entry);
            } else {
                entry->quantity = 1;
                AttachEstimatorEntry(entry);
            }
            break;
        case ESTIMATE_LOT_AREA:
        case ESTIMATE_HANDRAIL:
        case ESTIMATE_POSTS:
        case ESTIMATE_BALUSTERS: AttachEstimatorEntry(entry); break;
        default: free(entry); break;
    }
}

}  // namespace

bool KeyFileRead(const char* path) {
    if (!gFrameWindow || !path || !path[0]) return false;
    if (!OpenStreamFileForRead(path)) return false;
    gUsePrivateScrap = 0;
    if (!DoReadHeader() || !AcceptedVersion(gReadVersion)) {
        MessageBoxA(gFrameWindow,
                    "This file has been damaged, or was created by a newer software version.",
                    "File Error - Unrecognized Format", MB_TASKMODAL | MB_ICONEXCLAMATION);
        CloseStreamFile();
        return false;
    }
    DeleteEstimatorList();
    DoReadObjects();
    CloseStreamFile();
    SetupSpreadsheet();
    return true;
}

void DoReadObjects() {
    if (!gFrameWindow) return;
    const int64_t length = GetLength(gFileRef);
    int16_t tag = 0;
    if (!ReadShort(&tag)) return;
    while (tag != TAG_END && GetMark(gFileRef) < length && !gStreamEnded) {
        if (tag == TAG_OBJECT) {
            if (EstimatorEntry* entry = ReadAnObject()) HandleEntry(entry);
        }
        // Any other tag reads nothing more: the next two bytes are read as a
        // tag, so the loop finds its way back to a known tag.
        if (!ReadShort(&tag)) break;
    }
}

EstimatorEntry* ReadAnObject() {
    auto* entry = static_cast<EstimatorEntry*>(calloc(1, sizeof(EstimatorEntry)));
    if (!entry) {
        // The body is passed over all the same, so that its bytes are never
        // taken for tags.
        SkipSome(ESTIMATOR_ENTRY_BYTES);
        return nullptr;
    }
    ReadObjectInfo(entry);
    if (gStreamEnded) {
        // An entry cut short by the end of the file is dropped.
        free(entry);
        return nullptr;
    }
    return entry;
}

void ReadObjectInfo(EstimatorEntry* entry) {
    ReadEstimatorEntryInfo(entry);
}

bool IncrementPlantQty(EstimatorEntry* entry) {
    if (!entry) return false;
    // Labels compare equal by the Windows rules only when their bytes do, so
    // the list's index by name and age finds the entry lstrcmpA would.
    EstimatorEntry* e = FindPlantEntry(entry->label, entry->l2);
    if (!e) return false;
    ++e->quantity;
    return true;
}
