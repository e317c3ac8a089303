// The design file format: the file header, the settings block, layer records,
// object records (header, vertices, kind extension), group brackets and the
// end tag. The same records serve design files, preset templates, the print
// and scale-model hand-offs and, without header, settings and layers, the
// private scrap.
//
// Writers walk the model and never change it. Readers check every count,
// length and string against the bytes that remain, and every length,
// coordinate and parameter against infinity and not-a-number; a reader that
// meets the end of the data, a value the data cannot hold or a number no
// design holds stops with gStreamEnded set, and the record loops report the
// data as damaged.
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

// The parts of the records that object files share with design files.
// Fields 1 to 17 of the object header (kind ... projection plane), with the
// kind and the first and third colours given by the caller.
bool WriteObjectHeaderCore(const ObjectRecord* object, int16_t kind, RGB16 color1, RGB16 color3);
// A vertex's kind, flags, its 12 coordinates times scale, its two texture
// ids and its four texture values.
bool WriteVertexCore(const VertexRecord* vertex, float scale);
// The writers of one object's header and vertex list, for the kind
// extensions that hold whole objects: the design file's, or the shorter
// records of object files.
struct RecordWriters {
    bool (*header)(const ObjectRecord* object);
    bool (*points)(const ObjectRecord* object);
};
inline constexpr RecordWriters kDesignRecords{WriteObjectHeader, WriteObjectPoints};
// A wall's or deck's children (tag, header, vertices, attachment record), a
// dimension's label and record, a text's payload.
bool WriteHostedChildren(const ObjectRecord* host, int16_t tag, const RecordWriters& records);
bool WriteDimensionExtension(const ObjectRecord* dimension, const RecordWriters& records);
bool WriteTextExtension(const ObjectRecord* text);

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
// The counterparts of the shared writers above (coordinates as stored).
bool ReadObjectHeaderCore(ObjectRecord* object);
bool ReadVertexCore(VertexRecord* vertex);
// A new object for a record (kind OBJ_NONE, closed, colour 1 unset, colour 3
// black, size 1, line style 6) on the layer; none (and gStreamEnded set) when
// memory runs out.
ObjectRecord* NewReadObject(LayerRecord* layer);
// After a vertex list was read: the stored row count stays only when it
// divides the vertices counted (or there are none), else it becomes 1.
void SettleRowCount(ObjectRecord* object, uint16_t storedRows);
// Makes the object the last member of the group (its layer the group's).
void AppendGroupMember(ObjectRecord* group, ObjectRecord* member);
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
// The same for the objects of the layer after `tail` (all of them with none):
// what a merge, an import or a paste added.
void DeleteMemberlessGroupsAfter(LayerRecord* layer, ObjectRecord* tail);
// The last object of the layer's chain, or none.
ObjectRecord* LastLayerObject(LayerRecord* layer);
