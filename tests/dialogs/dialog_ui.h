// The real design program in the headless harness with its dialogs running:
// a test opens a dialog as a user does (a menu command, a double click, a
// context-menu entry), types into it with real keys, clicks its controls
// and ends it with Enter or Escape, then reads the settings or the objects.
#pragma once

#include <string>

#include "plan_fixture.h"

class DialogUi : public PlanUi {
protected:
    void SetUp() override;

    // The text, check and visibility of a control of the dialog open now.
    std::string Text(int id) const;
    bool Checked(int id) const;
    bool Shown(int id) const;

    void Type(const std::string& text);
    void Enter() { Key(VK_RETURN); }
    void Escape() { Key(VK_ESCAPE); }
    // A right press on a model point with the menu answered by the entry.
    void Menu(float x, float depth, UINT entry);

    // Saves the screen as dialogs/shots/name.png in the build tree.
    void ShotOf(const std::string& name) const;
};
