// The estimator hand-off: the design's quantities (balusters, posts,
// handrail length, lot area, one entry per plant) gathered into
// gEstimatorList and written to the file the estimator reads.
//
// File: the long 10351 and the short 2, then per entry the short TAG_OBJECT
// and its 124-byte body (shared/estimator_entry.h), then TAG_END.
#include <cmath>
#include <cstring>

#include "builders/builders.h"
#include "files/files.h"
#include "files/stream_write.h"
#include "files/upcalls.h"
#include "model/program.h"
#include "model/settings.h"
#include "shared/estimator_entry.h"

namespace {

constexpr const char* kPreparing = "Preparing Data for Wardle...";

float PointsToInches(float points, const DesignSettings* s) {
    return points * GetPlanScale(s) / 72.0f;
}

EstimatorEntry* Append(int32_t kind, int32_t value, const char* label) {
    EstimatorEntry* e = NewEstimatorEntry();
    if (!e) return nullptr;
    e->kind = kind;
    e->value = value;
    std::strncpy(e->label, label, sizeof e->label - 1);
    e->label[sizeof e->label - 1] = '\0';
    return e;
}

// The lot in square feet, rounded to a whole number; 0 for a negative or
// undefined area.
float LotSquareFeet(const DesignSettings* s) {
    // The lot as stored: one without width or depth has no area.
    const float width =
        PointsToInches(GetStored(s, DS_LOT_RIGHT) - GetStored(s, DS_LOT_LEFT), s) / 12.0f;
    const float depth =
        PointsToInches(GetStored(s, DS_LOT_BOTTOM) - GetStored(s, DS_LOT_TOP), s) / 12.0f;
    float area = width * depth;
    if (!(area >= 0) || std::isinf(area)) area = 0.0f;
    return std::trunc(area + 0.5f);
}

void AppendPlants(DocumentRecord* doc) {
    for (LayerRecord* l = doc->firstLayer; l; l = l->next) {  // hidden floors too
        for (ObjectRecord* o = l->firstObject; o; o = o->next) {
            if (o->kind != OBJ_PLANT || !o->plantInfo) continue;
            if (EstimatorEntry* e = Append(ESTIMATE_PLANT, 0, o->plantInfo->CommonName))
                e->l2 = PlantingAge(o);
        }
    }
}

}  // namespace

int32_t ConvertHandrailLength(const DesignSettings* s) {
    if (!(gHandrailLength > 0)) return 0;
    gHandrailLength = PointsToInches(gHandrailLength, s);
    const double feet = std::trunc(double(gHandrailLength) / 12.0) + 1.0;
    return feet >= 2147483647.0 ? INT32_MAX : int32_t(feet);
}

void PrepareEstimatorData() {
    DocumentRecord* doc = gCurrentDocument;
    if (!doc || !doc->settings) return;
    const DesignSettings* s = doc->settings;
    gFileUpcalls.ShowReadoutMessage(kPreparing);
    gAreaCancelEnabled = 0;
    DeleteEstimatorList();
    gBalusterCount = 0;
    gPostCount = 0;
    gHandrailLength = 0.0f;
    // The builders count afresh, on every floor, hidden ones too.
    RebuildAllStairs(doc->firstLayer, true);
    RebuildAllRailings(doc->firstLayer, true);
    RebuildAllDecks(doc->firstLayer, true);
    gFileUpcalls.RebuildOrbisk();
    const int32_t handrail = ConvertHandrailLength(s);
    Append(ESTIMATE_BALUSTERS, gBalusterCount, "Total Baluster Count:");
    Append(ESTIMATE_POSTS, gPostCount, "Total Post Count:");
    Append(ESTIMATE_HANDRAIL, handrail, "Total Handrail Length:");
    if (EstimatorEntry* lot = Append(ESTIMATE_LOT_AREA, 0, "Lot Square Footage (\xB1)")) {
        lot->f5 = LotSquareFeet(s);
    }
    AppendPlants(doc);
    gAreaCancelEnabled = 1;
    gFileUpcalls.ShowReadoutMessage("");
}

bool WriteEstimatorEntryInfo(const EstimatorEntry* e) {
    bool ok = WriteLong(e->kind);
    ok = WriteLong(e->value) && ok;
    ok = WriteFloat(e->f1) && ok;
    ok = WriteFloat(e->f2) && ok;
    ok = WriteFloat(e->f3) && ok;
    ok = WriteLong(e->l1) && ok;
    ok = WriteFloat(e->f4) && ok;
    ok = WriteFloat(e->f5) && ok;
    ok = WriteFloat(e->f6) && ok;
    ok = WriteFloat(e->f7) && ok;
    ok = WriteLong(e->l2) && ok;
    ok = WriteSome(e->label, int32_t(sizeof e->label)) && ok;
    ok = WriteLong(e->l3) && ok;
    ok = WriteLong(e->l4) && ok;
    ok = WriteLong(e->l5) && ok;
    return WriteLong(e->l6) && ok;
}

bool WriteEstimatorEntry(const EstimatorEntry* entry) {
    bool ok = WriteShort(TAG_OBJECT);
    return WriteEstimatorEntryInfo(entry) && ok;
}

bool WriteEstimatorList() {
    bool ok = true;
    for (const EstimatorEntry* e = gEstimatorList; e; e = e->next)
        ok = WriteEstimatorEntry(e) && ok;
    return WriteShort(TAG_END) && ok;
}

bool WriteEstimatorFile(const char* path) {
    gWriteVersion = FILE_VERSION_10351;
    if (!gCurrentDocument || !path) return false;
    PrepareEstimatorData();
    // Replaced whole under its fixed name: an estimator that reads it while
    // it is written again finds the file before or the file after.
    bool ok = BeginReplacingFile(path);
    if (ok) {
        ok = DoWriteHeader();
        ok = WriteEstimatorList() && ok;
        ok = FinishReplacingFile(ok);
    }
    DeleteEstimatorList();
    return ok;
}
