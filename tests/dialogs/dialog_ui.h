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

    // The dialog (or property sheet) open now; none when none is.
    HWND Dialog() const;
    HWND Item(int id) const;
    std::string Text(int id) const;
    bool Checked(int id) const;
    bool Shown(int id) const;

    // A click on a control's middle, with the real mouse.
    void ClickItem(int id);
    // The field clicked, its text selected with the keys and typed over.
    void Fill(int id, const std::string& text);
    void Type(const std::string& text);
    void Key(int vk);
    void Enter() { Key(VK_RETURN); }
    void Escape() { Key(VK_ESCAPE); }
    // A right press on a model point with the menu answered by the entry.
    void Menu(float x, float depth, UINT entry);

    // Saves the screen as dialogs/shots/name.png in the build tree.
    void ShotOf(const std::string& name) const;
};
