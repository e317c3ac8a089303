// Every picture of the program, drawn as XPM (C source included here):
// bitmaps by number, cursors by name with the point where the pointer acts,
// the program icon and the dialogs' icons. Only pictures.cpp and the tests
// include this table.
#pragma once

#include <span>

namespace pictures {

// An XPM picture: its lines, header first, then the colours and the rows.
using Xpm = std::span<const char* const>;

struct Bitmap {
    int id;
    Xpm xpm;
};

struct Cursor {
    const char* name;
    Xpm xpm;
    int hotX, hotY;
};

#include "art/bitmap_11000.xpm"
#include "art/bitmap_11001.xpm"
#include "art/bitmap_11002.xpm"
#include "art/bitmap_11003.xpm"
#include "art/bitmap_11004.xpm"
#include "art/bitmap_11005.xpm"
#include "art/bitmap_11006.xpm"
#include "art/bitmap_11007.xpm"
#include "art/bitmap_11008.xpm"
#include "art/bitmap_11009.xpm"
#include "art/bitmap_11010.xpm"
#include "art/bitmap_11011.xpm"
#include "art/bitmap_11012.xpm"
#include "art/bitmap_11013.xpm"
#include "art/bitmap_11014.xpm"
#include "art/bitmap_11015.xpm"
#include "art/bitmap_11050.xpm"
#include "art/bitmap_11051.xpm"
#include "art/bitmap_12000.xpm"
#include "art/bitmap_5000.xpm"
#include "art/bitmap_5001.xpm"
#include "art/bitmap_5005.xpm"
#include "art/bitmap_5200.xpm"
#include "art/bitmap_5100.xpm"
#include "art/bitmap_5101.xpm"
#include "art/bitmap_5102.xpm"
#include "art/bitmap_5103.xpm"
#include "art/bitmap_6000.xpm"
#include "art/bitmap_6001.xpm"
#include "art/bitmap_6002.xpm"
#include "art/bitmap_6003.xpm"
#include "art/bitmap_6004.xpm"
#include "art/bitmap_6005.xpm"
#include "art/bitmap_6006.xpm"
#include "art/bitmap_6007.xpm"
#include "art/bitmap_6008.xpm"
#include "art/bitmap_6009.xpm"
#include "art/bitmap_6010.xpm"
#include "art/bitmap_6011.xpm"
#include "art/bitmap_6012.xpm"
#include "art/bitmap_6013.xpm"
#include "art/bitmap_6014.xpm"
#include "art/bitmap_6015.xpm"
#include "art/bitmap_6016.xpm"
#include "art/bitmap_6017.xpm"
#include "art/bitmap_6018.xpm"
#include "art/cursor_cad.xpm"
#include "art/cursor_chopper1.xpm"
#include "art/cursor_chopper2.xpm"
#include "art/cursor_door.xpm"
#include "art/cursor_edging.xpm"
#include "art/cursor_fence.xpm"
#include "art/cursor_fill.xpm"
#include "art/cursor_finger.xpm"
#include "art/cursor_finger_3d.xpm"
#include "art/cursor_finger_drag.xpm"
#include "art/cursor_floor.xpm"
#include "art/cursor_foot.xpm"
#include "art/cursor_foot_left.xpm"
#include "art/cursor_foot_right.xpm"
#include "art/cursor_gate.xpm"
#include "art/cursor_hand.xpm"
#include "art/cursor_no_drag.xpm"
#include "art/cursor_path.xpm"
#include "art/cursor_roof.xpm"
#include "art/cursor_rotate.xpm"
#include "art/cursor_topo.xpm"
#include "art/cursor_wall.xpm"
#include "art/cursor_window.xpm"
#include "art/cursor_zoom.xpm"
#include "art/cursor_zoom_in.xpm"
#include "art/cursor_zoom_out.xpm"
#include "art/icon_1.xpm"
#include "art/tool_1100.xpm"
#include "art/tool_1101.xpm"
#include "art/tool_1102.xpm"
#include "art/tool_1103.xpm"
#include "art/tool_1104.xpm"
#include "art/tool_1105.xpm"
#include "art/tool_1106.xpm"
#include "art/tool_200.xpm"
#include "art/tool_201.xpm"
#include "art/tool_202.xpm"
#include "art/tool_203.xpm"
#include "art/tool_204.xpm"
#include "art/tool_205.xpm"
#include "art/tool_206.xpm"
#include "art/tool_3000.xpm"
#include "art/tool_3001.xpm"
#include "art/tool_3002.xpm"
#include "art/tool_3003.xpm"
#include "art/tool_3004.xpm"
#include "art/tool_3005.xpm"
#include "art/tool_3006.xpm"
#include "art/tool_3007.xpm"
#include "art/tool_3008.xpm"
#include "art/tool_3009.xpm"
#include "art/tool_3010.xpm"
#include "art/tool_3011.xpm"
#include "art/tool_3012.xpm"
#include "art/tool_3013.xpm"
#include "art/tool_3014.xpm"
#include "art/tool_3900.xpm"
#include "art/tool_3901.xpm"
#include "art/tool_3902.xpm"
#include "art/tool_3903.xpm"
#include "art/tool_3904.xpm"
#include "art/tool_3905.xpm"
#include "art/tool_3906.xpm"
#include "art/tool_3907.xpm"
#include "art/tool_3908.xpm"
#include "art/tool_3909.xpm"
#include "art/tool_3910.xpm"
#include "art/tool_3911.xpm"
#include "art/tool_3912.xpm"
#include "art/tool_3913.xpm"
#include "art/tool_3914.xpm"
#include "art/tool_400.xpm"
#include "art/tool_1300.xpm"
#include "art/tool_401.xpm"
#include "art/tool_1301.xpm"
#include "art/tool_3400.xpm"
#include "art/tool_4300.xpm"
#include "art/tool_3401.xpm"
#include "art/tool_4301.xpm"
#include "art/tool_3430.xpm"
#include "art/tool_4330.xpm"
#include "art/tool_3432.xpm"
#include "art/tool_4332.xpm"
#include "art/bitmap_30036.xpm"
#include "art/bitmap_arrows.xpm"
#include "art/icon_104.xpm"
#include "art/icon_105.xpm"
#include "art/icon_50.xpm"
#include "art/icon_51.xpm"
#include "art/icon_52.xpm"
#include "art/icon_53.xpm"
#include "art/icon_54.xpm"
#include "art/icon_55.xpm"
#include "art/icon_56.xpm"
#include "art/icon_57.xpm"
#include "art/icon_60.xpm"

// Tool buttons: the tool id for the normal face, the id plus 900 for the face
// of the current tool (a pressed, dithered look). The floor and shadows
// buttons always paint the face that follows the working floor or the shadows
// setting; their own ids name the first-floor and shadows-off faces.
constexpr Bitmap kBitmaps[] = {
    {200, tool_200_xpm},        // Pointer tool
    {1100, tool_1100_xpm},      // Pointer tool, current
    {201, tool_201_xpm},        // Rotate tool
    {1101, tool_1101_xpm},      // Rotate tool, current
    {202, tool_202_xpm},        // Dimension tool
    {1102, tool_1102_xpm},      // Dimension tool, current
    {203, tool_203_xpm},        // Text tool
    {1103, tool_1103_xpm},      // Text tool, current
    {204, tool_204_xpm},        // Pan tool
    {1104, tool_1104_xpm},      // Pan tool, current
    {205, tool_205_xpm},        // Zoom tool
    {1105, tool_1105_xpm},      // Zoom tool, current
    {206, tool_206_xpm},        // Viewpoint tool
    {1106, tool_1106_xpm},      // Viewpoint tool, current
    {3000, tool_3000_xpm},      // Wall tool
    {3900, tool_3900_xpm},      // Wall tool, current
    {3001, tool_3001_xpm},      // Door tool
    {3901, tool_3901_xpm},      // Door tool, current
    {3002, tool_3002_xpm},      // Window tool
    {3902, tool_3902_xpm},      // Window tool, current
    {3003, tool_3003_xpm},      // Roof tool
    {3903, tool_3903_xpm},      // Roof tool, current
    {3004, tool_3004_xpm},      // Stair tool
    {3904, tool_3904_xpm},      // Stair tool, current
    {3005, tool_3005_xpm},      // Railing tool
    {3905, tool_3905_xpm},      // Railing tool, current
    {3006, tool_3006_xpm},      // Flooring and ground covering tool
    {3906, tool_3906_xpm},      // Flooring and ground covering tool, current
    {3007, tool_3007_xpm},      // Pathway tool
    {3907, tool_3907_xpm},      // Pathway tool, current
    {3008, tool_3008_xpm},      // Fill region tool
    {3908, tool_3908_xpm},      // Fill region tool, current
    {3009, tool_3009_xpm},      // Edging tool
    {3909, tool_3909_xpm},      // Edging tool, current
    {3010, tool_3010_xpm},      // Fence tool
    {3910, tool_3910_xpm},      // Fence tool, current
    {3011, tool_3011_xpm},      // Gate tool
    {3911, tool_3911_xpm},      // Gate tool, current
    {3012, tool_3012_xpm},      // Topography tool
    {3912, tool_3912_xpm},      // Topography tool, current
    {3013, tool_3013_xpm},      // CAD tools tool
    {3913, tool_3913_xpm},      // CAD tools tool, current
    {3014, tool_3014_xpm},      // Deck tool
    {3914, tool_3914_xpm},      // Deck tool, current
    {400, tool_400_xpm},        // Walk-through button (3D window)
    {1300, tool_1300_xpm},      // Walk-through button, current
    {401, tool_401_xpm},        // Fly-around button (3D window)
    {1301, tool_1301_xpm},      // Fly-around button, current
    {3400, tool_3400_xpm},      // Texture tool (3D window)
    {4300, tool_4300_xpm},      // Texture tool, current
    {3401, tool_3401_xpm},      // Color tool (3D window)
    {4301, tool_4301_xpm},      // Color tool, current
    {3430, tool_3430_xpm},      // 3D lighting button (3D window)
    {4330, tool_4330_xpm},      // 3D lighting button, current
    {3432, tool_3432_xpm},      // Final render button (3D window)
    {4332, tool_4332_xpm},      // Final render button, current
    {11002, bitmap_11002_xpm},  // floor button, working on floor 1
    {11003, bitmap_11003_xpm},  // floor button, working on floor 2
    {11004, bitmap_11004_xpm},  // floor button, working on floor 3
    {3300, bitmap_11002_xpm},   // floor button (its face follows the working floor)
    {4200, bitmap_11002_xpm},   // floor button, current
    {11050, bitmap_11050_xpm},  // 3D shadows off
    {11051, bitmap_11051_xpm},  // 3D shadows on
    {11005, bitmap_11005_xpm},  // 3D window walk speed 6
    {11006, bitmap_11006_xpm},  // 3D window walk speed 7
    {11007, bitmap_11007_xpm},  // 3D window walk speed 8
    {11008, bitmap_11008_xpm},  // 3D window walk speed 9
    {11009, bitmap_11009_xpm},  // 3D window walk speed 10
    {11010, bitmap_11010_xpm},  // 3D window field of view 1 of 5
    {11011, bitmap_11011_xpm},  // 3D window field of view 2 of 5
    {11012, bitmap_11012_xpm},  // 3D window field of view 3 of 5
    {11013, bitmap_11013_xpm},  // 3D window field of view 4 of 5
    {11014, bitmap_11014_xpm},  // 3D window field of view 5 of 5
    {11015, bitmap_11015_xpm},  // 3D window view direction
    {3431, bitmap_11050_xpm},   // shadows button (its face follows the setting)
    {12000, bitmap_12000_xpm},  // toolbar: plant, object and four view layouts
    {11000, bitmap_11000_xpm},  // plant-growth slider
    {11001, bitmap_11001_xpm},  // plant-growth slider, under the pointer
    {5200, bitmap_5200_xpm},    // estimator button
    {5000, bitmap_5000_xpm},    // ruler button, ruler hidden
    {5001, bitmap_5001_xpm},    // ruler button, ruler shown
    {5005, bitmap_5005_xpm},    // readout emblem
    {5100, bitmap_5100_xpm},    // strip arrow up
    {5101, bitmap_5101_xpm},    // strip arrow up, pressed
    {5102, bitmap_5102_xpm},    // strip arrow down
    {5103, bitmap_5103_xpm},    // strip arrow down, pressed
    {6000, bitmap_6000_xpm},    // palette label: Wall
    {6001, bitmap_6001_xpm},    // palette label: Door
    {6002, bitmap_6002_xpm},    // palette label: Window
    {6003, bitmap_6003_xpm},    // palette label: Roof
    {6004, bitmap_6004_xpm},    // palette label: Flooring
    {6005, bitmap_6005_xpm},    // palette label: Stair
    {6006, bitmap_6006_xpm},    // palette label: Railing
    {6007, bitmap_6007_xpm},    // palette label: Pathway
    {6008, bitmap_6008_xpm},    // palette label: Fill region
    {6009, bitmap_6009_xpm},    // palette label: Edging
    {6010, bitmap_6010_xpm},    // palette label: Fence
    {6011, bitmap_6011_xpm},    // palette label: Gate
    {6012, bitmap_6012_xpm},    // palette label: Topography
    {6013, bitmap_6013_xpm},    // palette label: CAD
    {6014, bitmap_6014_xpm},    // palette label: Texture tool
    {6015, bitmap_6015_xpm},    // palette label: Color tool
    {6016, bitmap_6016_xpm},    // palette label: Plant tool
    {6017, bitmap_6017_xpm},    // palette label: Object tool
    {6018, bitmap_6018_xpm},    // palette label: Deck
    {30036, bitmap_30036_xpm},  // Plant Details: a scale of 50 feet
};

struct NamedBitmap {
    const char* name;
    Xpm xpm;
};

constexpr NamedBitmap kNamedBitmaps[] = {
    {"ARROWS", bitmap_arrows_xpm},  // Dimensions: the seven end marks, one under another
};

constexpr Cursor kCursors[] = {
    {"ZoomCursor", cursor_zoom_xpm, 11, 11},
    {"ZoomCursorIn", cursor_zoom_in_xpm, 11, 11},
    {"ZoomCursorOut", cursor_zoom_out_xpm, 11, 11},
    {"HandCursor", cursor_hand_xpm, 15, 15},
    {"Rotate", cursor_rotate_xpm, 15, 15},
    {"FootCursor", cursor_foot_xpm, 15, 15},
    {"FootCursorLeft", cursor_foot_left_xpm, 15, 15},
    {"FootCursorRight", cursor_foot_right_xpm, 15, 15},
    {"Chopper1", cursor_chopper1_xpm, 11, 17},
    {"Chopper2", cursor_chopper2_xpm, 11, 17},
    {"NoDrag", cursor_no_drag_xpm, 15, 15},
    {"Finger", cursor_finger_xpm, 5, 0},
    {"FingerDrag", cursor_finger_drag_xpm, 5, 0},
    {"Finger3D", cursor_finger_3d_xpm, 5, 0},
    {"Wall", cursor_wall_xpm, 7, 7},
    {"Door", cursor_door_xpm, 7, 7},
    {"Window", cursor_window_xpm, 7, 7},
    {"Roof", cursor_roof_xpm, 7, 7},
    {"Floor", cursor_floor_xpm, 7, 7},
    {"Path", cursor_path_xpm, 7, 7},
    {"Fill", cursor_fill_xpm, 7, 7},
    {"Edging", cursor_edging_xpm, 7, 7},
    {"Fence", cursor_fence_xpm, 7, 7},
    {"Gate", cursor_gate_xpm, 7, 7},
    {"Topo", cursor_topo_xpm, 7, 7},
    {"CAD", cursor_cad_xpm, 7, 7},
};

constexpr Bitmap kIcons[] = {
    {1, icon_1_xpm},      // program icon
    {50, icon_50_xpm},    // 3D Lighting: the light from the bottom
    {51, icon_51_xpm},    // from the bottom left
    {52, icon_52_xpm},    // from the left
    {53, icon_53_xpm},    // from the top left
    {54, icon_54_xpm},    // from the top
    {55, icon_55_xpm},    // from the top right
    {56, icon_56_xpm},    // from the right
    {57, icon_57_xpm},    // from the bottom right
    {60, icon_60_xpm},    // the centre of the compass: the lit house
    {104, icon_104_xpm},  // bright, high
    {105, icon_105_xpm},  // dim, low
};

}  // namespace pictures
