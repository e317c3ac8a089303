// Object files (".VOB") record by record. The whole-file operations,
// ReadObjectFile and WriteObjectFile, are in files/files.h.
//
// Layout: the long version (10000 only) and the short 2; a long and 680
// bytes of the furniture program (skipped when read; written as the long 0
// alone); then records: TAG_LAYER with a 262-byte layer record (dropped when
// read), TAG_OBJECT with a 77-byte header (fields 1 to 17 of the design
// file's), a vertex list of 77-byte vertices (no colours, coordinates times
// 3) and the kind extension of walls, dimensions and texts; group brackets;
// TAG_END, or the end of the file after a whole record.
#pragma once

#include <cstdint>

#include "model/records.h"

// Set while ReadObjectFile reads a file whose style profile ("OBD" in place
// of the last three characters of its path; [Style] Object2D=1) asks for 2D
// symbols.
extern uint8_t gImportAs2D;

// ---- Reading (into the current document's working floor) ------------------
bool ReadObjectFileHeader();
// The long and the 680 bytes after the header, whatever the long says.
bool SkipObjectFileBlock();
// The record loop: true when it ended on TAG_END or at the end of the file
// between two records; false when the file ends inside a record or holds a
// value no file holds. Objects go to the working
// floor, selected; a group's bracketed members become its members, and a
// group bracketed among them holds its own (up to 32 groups deep).
bool ReadObjectFileBody();
bool SkipObjectFileLayerRecord();
// One object record: the stored kind's extension is read and dropped, then
// every object but a group becomes kind 15, or 31 with gImportAs2D set; its
// vertices are divided by 3 and take the object's third colour as their
// front colour and its first colour as their back colour.
ObjectRecord* ReadImportObject(LayerRecord* layer, bool attach);
bool ReadImportObjectHeader(ObjectRecord* object);
bool ReadImportObjectPoints(ObjectRecord* object);

// ---- Writing (the selected objects; the model is not changed) --------------
bool WriteObjectFileHeader();
bool WriteObjectFileBlock();
bool WriteObjectFileBody();
bool WriteObjectFileLayerRecord(const LayerRecord* layer);
// Every object but a wall writes its children after itself, so that deck
// steps follow their deck as records of their own.
bool WriteExportObject(const ObjectRecord* object);
// Kinds 15, 29 and 31 are written as 8 when closed and 9 when open; the
// first vertex's front and back colours are written as the third and first
// colours.
bool WriteExportObjectHeader(const ObjectRecord* object);
bool WriteExportObjectPoints(const ObjectRecord* object);
bool WriteExportObjectExtension(const ObjectRecord* object);
