// Which items of the Edit menu are enabled. Kept current at all times, so a
// shortcut works whenever its item would be offered.
#pragma once

struct Editor;

struct EditMenuState {
    bool undo = false;
    bool redo = false;
    bool cut = false;
    bool copy = false;
    bool paste = false;
    bool del = false;
    bool cancelSelect = false;
    // Select All: whenever Select Area can be chosen and a selection made,
    // which is not while a command waits for a pixel pick.
    bool selectAll = false;
    friend bool operator==(const EditMenuState&, const EditMenuState&) = default;
};

EditMenuState editMenuState(const Editor& e);
