// The command groups that DoCommand runs, and what they share.
#pragma once

#include <windows.h>

#include <cstdint>

#include "model/document.h"
#include "model/records.h"

struct DesignSettings;

// Selection modes of SelectOnLayers and SelectOnLayer.
inline constexpr uint8_t SELECT_MODE_SELECT = 1;
inline constexpr uint8_t SELECT_MODE_DESELECT = 2;

// What a command group made of an id.
enum class CommandResult {
    NotMine,       // not a command of this group
    Done,          // run (or nothing to do without a design or settings)
    DoneModified,  // run; the design is marked modified
};

// Asks, when no design window is open, whether to make a new design ("To use
// <what>, you must either open ... or create a new design."); true on Yes.
bool AskForNewDesign(const char* what);

CommandResult RunFileCommand(uint16_t id, LPARAM lParam);
CommandResult RunEditCommand(uint16_t id, LPARAM lParam);
CommandResult RunDesignCommand(uint16_t id, LPARAM lParam);
CommandResult RunOptionsHelpCommand(uint16_t id, LPARAM lParam);
CommandResult RunViewCommand(uint16_t id, LPARAM lParam);
CommandResult RunWindowCommand(uint16_t id, LPARAM lParam);
CommandResult RunSiblingCommand(uint16_t id, LPARAM lParam);

// Shared helpers.
LayerRecord* FirstLayer();
// The plan is invalidated for a redraw.
void RedrawPlan();
// The walk-through eye height: half the working floor above its base.
void SetEyeFromWorkingFloor();
// Shows the 3D window when it is hidden (rebuilding a stale scene first) and
// brings it to the top; true when it was hidden.
bool Show3DWindow();
