#include "selection/paste.h"

#include "app/editor.h"

void pasteHandCursor(Editor&, double, double) {}
void startPasteDrag(Editor&, double, double) {}
void movePaste(Editor&, double, double) {}
void dropPaste(Editor&) {}
