// Dialog templates by id: what DialogBoxParam is given, what a launcher
// announces to the modal listener, and what a test answers.
#pragma once

// Gives each dialog template one named number, so that the code that registers a template and the
// code that opens it can agree through a shared constant. The numbers are distinct and have gaps;
// a new one must not repeat any of them, or two templates would claim the same id. The constants
// are inline, so many source files can include the header and the program still has one definition
// of each.
inline constexpr int DIALOG_MOVE = 500;
inline constexpr int DIALOG_ROTATE = 505;
inline constexpr int DIALOG_GRID_SPACING = 1004;
inline constexpr int DIALOG_NUDGE_DISTANCE = 1007;
inline constexpr int DIALOG_CUSTOM_WALL = 1018;
inline constexpr int DIALOG_CUSTOM_DOOR = 1019;
inline constexpr int DIALOG_CUSTOM_WINDOW = 1020;
inline constexpr int DIALOG_CUSTOM_ROOF = 1021;
inline constexpr int DIALOG_DIMENSIONS = 1023;
// One template serves the floor height, although the help table lists a separate command for each
// of the three floors.
inline constexpr int DIALOG_FLOOR_HEIGHT = 1025;
inline constexpr int DIALOG_UNIT_OF_MEASURE = 1026;
inline constexpr int DIALOG_LOT_SIZE = 1027;
inline constexpr int DIALOG_PLAN_VIEW_ZOOM = 1031;
inline constexpr int DIALOG_PLAN_SCALE = 1032;
inline constexpr int DIALOG_CUSTOM_TOPOGRAPHY = 1040;
inline constexpr int DIALOG_CUSTOM_GATE = 1041;
inline constexpr int DIALOG_CUSTOM_FENCE = 1042;
inline constexpr int DIALOG_CUSTOM_PATHWAY = 1043;
inline constexpr int DIALOG_PLANT_GROWTH = 1045;
inline constexpr int DIALOG_PLANTING_AGE = 1046;
inline constexpr int DIALOG_WALK_THROUGH_ELEVATION = 1047;
inline constexpr int DIALOG_FLY_AROUND_ALTITUDE = 1048;
inline constexpr int DIALOG_ELEVATE_OBJECT = 1049;
inline constexpr int DIALOG_ELEVATE_ROOF = 1050;
inline constexpr int DIALOG_LIGHTING = 1051;
inline constexpr int DIALOG_PLANT_DETAILS = 1052;
inline constexpr int DIALOG_GRID_STYLE = 1060;
inline constexpr int DIALOG_RESIZE_TRACE_IMAGE = 1061;
inline constexpr int DIALOG_CUSTOM_STAIRCASE = 1062;
inline constexpr int DIALOG_CUSTOM_RAILING = 1063;
inline constexpr int DIALOG_CUSTOM_WALL_SEGMENT = 1064;
inline constexpr int DIALOG_CUSTOM_DECK_SIDE = 1065;
inline constexpr int DIALOG_DECK_ELEVATION = 1066;
inline constexpr int DIALOG_CUSTOM_DECK_STEPS = 1067;
// The shell's own.
inline constexpr int DIALOG_SPLASH = 2000;
inline constexpr int DIALOG_ABOUT = 2002;
