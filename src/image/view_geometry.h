// Geometry of the zoomed view: 321 x 321 view units, grid lines every 10,
// image pixel (c, r) in the 9 x 9 cell interior from (10c + 1, 10r + 1) to
// (10c + 9, 10r + 9). Pointer positions are fractional.
//
// Two conversions from a view coordinate v are used and never mixed:
//  - read-outs and colour picks take the cell floor(v / 10);
//  - drawing, fill, shapes, selection and paste take "v div 10": v rounded to
//    a whole number (an exact half to the even neighbour), then divided by 10
//    truncating toward zero.
// They differ near grid lines: 9.7 is in cell 0 but gives image coordinate 1.
#pragma once

namespace view {

constexpr int Size = 321;     // view units across and down
constexpr int Pitch = 10;     // view units per image pixel
constexpr int ImageSize = 32; // image pixels across and down

// Zero-based cell under v (floor(v / 10)); negative left of or above the view.
int cellFloor(double v);
// The 1-based column or row shown in the read-outs: floor(v / 10) + 1.
inline int readoutCell(double v) {
    return cellFloor(v) + 1;
}
// The centre of the cell containing v, where colours are read from the view.
inline int cellCentre(double v) {
    return Pitch * cellFloor(v) + 5;
}
// v rounded half to even.
int roundHalfEven(double v);
// "v div 10": rounded half to even, then truncated toward zero.
int imageCoord(double v);

} // namespace view
