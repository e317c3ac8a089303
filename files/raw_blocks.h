// The raw blocks of the design file format: little-endian, packed images that
// are built and taken apart field by field, whatever the layout in memory.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>

#include "model/records.h"

inline constexpr size_t OPENING_IMAGE_SIZE = 60;
inline constexpr size_t LOGFONT_IMAGE_SIZE = 60;
inline constexpr size_t LOGFONT_FACE_SIZE = 32;
inline constexpr size_t COLOR_IMAGE_SIZE = 6;
inline constexpr size_t FRAME_HALF_IMAGE_SIZE = 16;

// An OpeningInfo's attachment record with the two host vertices given as
// indices. The three references to generated parts (offsets 32 to 43) are
// written as 0.
void PutOpeningImage(const OpeningInfo& info, uint32_t indexA, uint32_t indexB,
                     uint8_t image[OPENING_IMAGE_SIZE]);
// Fills an OpeningInfo from an attachment record; the host vertices stay none
// and the indices come back through indexA and indexB; the part references
// are 0.
void GetOpeningImage(const uint8_t image[OPENING_IMAGE_SIZE], OpeningInfo* info, uint32_t* indexA,
                     uint32_t* indexB);

// A LOGFONT as its 60-byte Win32 image. Reading forces the face name's last
// byte to 0, so the name is always terminated in memory.
void PutLogFontImage(const LOGFONTA& font, uint8_t image[LOGFONT_IMAGE_SIZE]);
void GetLogFontImage(const uint8_t image[LOGFONT_IMAGE_SIZE], LOGFONTA* font);

// An RGB16 as three little-endian u16.
void PutColorImage(RGB16 color, uint8_t image[COLOR_IMAGE_SIZE]);
RGB16 GetColorImage(const uint8_t image[COLOR_IMAGE_SIZE]);

// Four f32 of a texture frame, little-endian.
void PutFloatsImage(const float values[4], uint8_t image[FRAME_HALF_IMAGE_SIZE]);
void GetFloatsImage(const uint8_t image[FRAME_HALF_IMAGE_SIZE], float values[4]);
