// Overlays drawn above the zoomed view. They never change the view's pixels:
// the window draws them on top of it from this state. Positions and sizes are
// in view units (fractional for the rubber-band previews).
#pragma once

#include "surface/colour.h"
#include "surface/surface.h"

enum class ShapeForm { Rectangle = 0, Oval = 2 };
enum class BorderStyle { Solid = 1, Dotted = 3, DashDot = 4 };

// A `Shape` control: the shape preview Shape1 and the marquee shRect.
struct ShapeOverlay {
    bool visible = false;
    double left = 0, top = 0, width = 0, height = 0;
    ShapeForm form = ShapeForm::Rectangle;
    FillStyle fillStyle = FillStyle::Hollow;
    BorderStyle borderStyle = BorderStyle::Solid;
    Colour borderColor = Black;
    Colour fillColor = Black;
    bool inverted = false; // DrawMode 6: pixels under the border are inverted
    int borderWidth = 10;  // screen pixels
    friend bool operator==(const ShapeOverlay&, const ShapeOverlay&) = default;
};

// A `Line` control: the line preview Line2.
struct LineOverlay {
    bool visible = false;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    Colour color = Black;
    int width = 10; // screen pixels
    friend bool operator==(const LineOverlay&, const LineOverlay&) = default;
};

// A picture box placed inside the view: the selection overlay picMove. Its
// size stands apart from its picture: a floating paste only borrows the size
// (ten view units per pasted pixel) and never fills it with pixels.
struct PictureOverlay {
    bool visible = false;
    int left = 0, top = 0;     // view units
    int width = 0, height = 0; // view units
    Bitmap picture;            // what it shows, width x height; empty when nothing
};

// Every overlay of the zoomed view.
struct Overlays {
    ShapeOverlay Shape1; // the shape tools' preview
    ShapeOverlay shRect; // the marquee
    LineOverlay Line2;   // the line tool's preview
    PictureOverlay picMove;
};
