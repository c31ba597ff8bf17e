// The Select Area tool: the marquee dragged over whole cells, the completed
// selection with its overlay, and the marquee's animation.
#pragma once

struct Editor;

void startMarquee(Editor& e, double x, double y);
void trackMarquee(Editor& e, double x, double y);
void completeMarquee(Editor& e);
// A press on the selection overlay: the pop-up menu (right button) or a hint.
void picMove_MouseDown(Editor& e, int button, double x, double y);
// One tick of Timer1: dotted <-> dash-dot.
void Timer1_Timer(Editor& e);
