// The floating paste: a clipboard picture drawn over the view, dragged cell by
// cell and stamped into the image on release.
#pragma once

struct Editor;

void pasteHandCursor(Editor& e, double x, double y);
void startPasteDrag(Editor& e, double x, double y);
void movePaste(Editor& e, double x, double y);
void dropPaste(Editor& e);
