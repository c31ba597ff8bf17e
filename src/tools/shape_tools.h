// Line, rectangle and ellipse: one press-drag-release gesture. The drag shows
// a rubber-band preview over the view (Line2, Shape1) that is never part of
// its pixels; the release draws the figure into the edit image in image
// pixels (v div 10) and records a history state.
#pragma once

struct Editor;

void startLineDrag(Editor& e, double x, double y);
void startRectDrag(Editor& e, double x, double y);
void startEllipseDrag(Editor& e, double x, double y);

void linePreview(Editor& e, int buttons, double x, double y);
void rectPreview(Editor& e, int buttons, double x, double y);
// The oval is centred on the press point; the pointer's distance from it is
// the oval's full width and height.
void ellipsePreview(Editor& e, int buttons, double x, double y);

void commitLine(Editor& e, int button, double x, double y);
void commitRect(Editor& e, int button, double x, double y);
// The size comes from the last preview, not from the release position. A
// preview under one cell wide (W = 0) throws KilnError (division by zero)
// before anything is drawn; viewRelease's trap then removes the preview.
void commitEllipse(Editor& e, int button);
