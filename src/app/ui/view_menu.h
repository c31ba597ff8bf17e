// The View menu: Scale, with the choices of start_scale.h. The checked choice
// is the stored setting (what the next start uses), read again each time the
// menu opens; --scale changes the window of one run and not the menu.
#pragma once

class Dialogs;
class QMenu;
class QMenuBar;

QMenu* addViewMenu(QMenuBar* bar, Dialogs& dialogs);
