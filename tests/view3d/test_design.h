// The test design of the 3D view, built through the model on the current
// design's working floor: a walled room with a door and a window, a roof, a
// deck with steps, stairs, a railing, a plant, a topography object and a floor
// covering with a cut-out on the second floor; and the textures and the
// billboard image of its program folder: sky 1550, ground 1150, brick 850,
// roofing 1250, decking 1525 and the tree 500 with its description.
#pragma once

#include <string>

#include "model/records.h"

struct TestDesign {
    ObjectRecord* room = nullptr;
    ObjectRecord* door = nullptr;
    ObjectRecord* window = nullptr;
    ObjectRecord* roof = nullptr;
    ObjectRecord* deck = nullptr;
    ObjectRecord* stairs = nullptr;
    ObjectRecord* railing = nullptr;
    ObjectRecord* plant = nullptr;
    ObjectRecord* hill = nullptr;
    ObjectRecord* upperFloor = nullptr;
    ObjectRecord* cutout = nullptr;
};

TestDesign BuildTestDesign();
// A closed room of four walls, its corner at (left, top), beige outside.
ObjectRecord* MakeTestRoom(LayerRecord* floor, float left, float top, float size);
// A door or window in the middle of the segment starting at vertex index.
ObjectRecord* MakeTestOpening(int16_t kind, ObjectRecord* host, uint32_t index);
void WriteTestTextures(const std::string& folder);
