#include "selection/marquee.h"

#include "app/editor.h"

void startMarquee(Editor&, double, double) {}
void trackMarquee(Editor&, double, double) {}
void completeMarquee(Editor&) {}
void picMove_MouseDown(Editor&, int, double, double) {}
void Timer1_Timer(Editor&) {}
