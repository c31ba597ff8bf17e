// A drawing surface: the picture/image pair that every picture of the editor
// lives on. The *picture* is the committed background; the *image* is what is
// shown: back colour, then the picture, then everything drawn since.
//
// Every operation is exact to the pixel (no anti-aliasing) and clips silently
// at the edges. Coordinates are integer pixels, origin top-left.
#pragma once

#include "surface/bitmap.h"

enum class FillStyle { Solid = 0, Hollow = 1 };

class Surface {
public:
    Surface() = default;
    Surface(int width, int height, Colour back = White);

    int width() const { return image_.width(); }
    int height() const { return image_.height(); }

    const Bitmap& image() const { return image_; }
    const Bitmap& picture() const { return picture_; }
    Colour backColor() const { return back_; }

    // Point: the colour of an image pixel, OutsideColour outside.
    Colour Point(int x, int y) const { return image_.get(x, y); }
    void PSet(int x, int y, Colour c);

    // Line from (x1, y1) to (x2, y2), DrawWidth wide; the end point is left out.
    void Line(int x1, int y1, int x2, int y2, Colour c);
    // Line ..., B: outline with both corners included; the inside takes
    // FillColor when FillStyle is Solid.
    void Box(int x1, int y1, int x2, int y2, Colour c);
    // Line ..., BF: filled rectangle, both corners included.
    void BoxFilled(int x1, int y1, int x2, int y2, Colour c);
    // Ellipse centred on (cx, cy) with the given radii (half pixels allowed);
    // the inside takes FillColor when FillStyle is Solid.
    void Ellipse(double cx, double cy, double rx, double ry, Colour c);
    // Circle (x, y), r, c [, , , aspect]: aspect = height / width, the larger
    // radius is r.
    void Circle(double cx, double cy, double r, Colour c, double aspect = 1.0);

    // Copies the whole source into the rectangle, stretched to w x h
    // (nearest source pixel, as a StretchBlt with SRCCOPY would).
    void PaintPicture(const Bitmap& src, int x, int y, int w, int h);

    // Cls: image becomes back colour plus picture.
    void Cls();
    // BackColor := c: image becomes c plus picture; drawings are erased.
    void setBackColor(Colour c);
    // Picture := p (an empty bitmap empties it): image becomes back colour
    // plus p at (0, 0), clipped.
    void setPicture(const Bitmap& p);
    // Picture := Image.
    void commit() { picture_ = image_; }

    // The platform's surface flood fill (FLOODFILLSURFACE): every pixel of
    // colour `target` 4-connected to (x, y) takes FillColor. Nothing happens
    // when (x, y) lies outside or is not of the target colour.
    void FloodFillSurface(int x, int y, Colour target);

    // Direct access for block transfers and the writers.
    Bitmap& pixels() { return image_; }

    int DrawWidth = 1;
    FillStyle fillStyle = FillStyle::Hollow;
    Colour FillColor = Black;

private:
    void pen(int x, int y, Colour c);
    Bitmap image_;
    Bitmap picture_;
    Colour back_ = White;
};
