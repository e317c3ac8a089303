// The design file format: the file header, the settings block, layer records,
// object records (header, vertices, kind extension), group brackets and the
// end tag. The same records serve design files, preset templates, the print
// and scale-model hand-offs and, without header, settings and layers, the
// private scrap.
//
// Writers walk the model and never change it. Readers check every count,
// length and string against the bytes that remain; a reader that meets the
// end of the data, or a value the data cannot hold, stops with gStreamEnded
// set, and the record loops report the data as damaged.
#pragma once

#include <cstddef>
#include <cstdint>

#include "model/records.h"
#include "shared/stream.h"

// Stored sizes by version.
inline constexpr int32_t LAYER_RECORD_SIZE = 262;
inline constexpr int32_t LABEL_RECORD_SIZE = 65;
size_t ObjectHeaderSize(int32_t version);   // 81, or 129 from 10300 on
size_t VertexRecordSize(int32_t version);   // 89, 105, or 113 from 10350 on
size_t SettingsBlockSize(int32_t version);  // 794, 1418 or 1444; 0 for unknown versions
bool IsKnownFileVersion(int32_t version);
// Object headers and vertices carry their extra fields from 10300 on;
// vertices their second step value from 10350 on.
inline bool HasObjectExtras(int32_t version) {
    return version == FILE_VERSION_10300 || version == FILE_VERSION_10350 ||
           version == FILE_VERSION_10351;
}
inline bool HasSecondStep(int32_t version) {
    return version == FILE_VERSION_10350 || version == FILE_VERSION_10351;
}

// ---- Writing (gWriteVersion is 10351 whenever they run) ---------------------
// The long 1444 and the settings as 1444 raw bytes; `planZoom` replaces the
// stored zoom in the written bytes only. Nothing without settings.
bool WriteDesignSettingsBlock(const DesignSettings* settings, float planZoom);
bool WriteDesignBody();
bool WriteLayerRecord(const LayerRecord* layer);
bool WriteDesignObject(const ObjectRecord* object);
bool WriteObjectHeader(const ObjectRecord* object);
bool WriteObjectPoints(const ObjectRecord* object);
bool WriteObjectExtension(const ObjectRecord* object);
// The 0-based index of a child's host vertex in its host's chain, 0 when the
// vertex is not in the chain. The model is not changed.
uint32_t HostVertexIndex(const ObjectRecord* host, const VertexRecord* vertex);

// ---- Reading (into the current document) ----------------------------------
// Per object read, after it has been finished: the default finishing of
// design files, or the template finishing.
enum class ObjectFinish { Design, Template };

// The record loop of a file (up to TAG_END) or of the private scrap. Objects
// of a file go to the layer read last; in scrap mode, and with toWorkingFloor,
// to the working floor. With selectRead every object read is selected; with
// readLayers false layer records are read and dropped. True when the loop
// ended on TAG_END (a scrap may also end where its block ends).
struct BodyOptions {
    ObjectFinish finish = ObjectFinish::Design;
    bool readLayers = true;  // false: layer records are skipped (templates)
    bool setViews = true;    // set the plan view by each layer's name
    bool toWorkingFloor = false;
    bool selectRead = false;
};
bool ReadDesignBody(const BodyOptions& options = {});
LayerRecord* ReadLayerRecord();
bool SkipTemplateLayerRecord();
ObjectRecord* ReadDesignObject(LayerRecord* layer, bool attach,
                               ObjectFinish finish = ObjectFinish::Design);
bool ReadObjectHeader(ObjectRecord* object);
bool ReadObjectPoints(ObjectRecord* object);
bool ReadObjectExtension(ObjectRecord* object);
HWND ReadTextObject(ObjectRecord* object);
// Steps on a deck side whose start vertex has the steps flag (version 10350).
void ConvertDeckStepFlags(ObjectRecord* deck, VertexRecord* sideStart, VertexRecord* sideEnd);

// Disposes of the object when it is a group (kind 1000) without members,
// after the same for its member groups (a group left without members goes
// too); true when it was disposed of.
bool DeleteIfMemberless(ObjectRecord* object);
// The same for every object of the layers.
void DeleteMemberlessGroups(LayerRecord* firstLayer);
