// View > Scale: the choices of start_scale.h. The checked choice is the stored
// setting (what the next start uses), read again each time the menu opens;
// --scale changes the window of one run and not the menu.
#pragma once

class Dialogs;
class QMenu;

// Fills `scale`, the submenu the View menu's table makes.
void addScaleChoices(QMenu* scale, Dialogs& dialogs);
