// Geometry of the zoomed view of an edit image of N x N pixels (N from 1 to
// 256): 10 N + 1 view units across and down (321 for the 32 x 32 image), grid
// lines every 10 from 0 to 10 N, image pixel (c, r) in the 9 x 9 cell interior
// from (10c + 1, 10r + 1) to (10c + 9, 10r + 9). Pointer positions are
// fractional.
//
// Two conversions from a view coordinate v are used and never mixed:
//  - read-outs and colour picks take the cell floor(v / 10);
//  - drawing, fill, shapes, selection and paste take "v div 10": v rounded to
//    a whole number (an exact half to the even neighbour), then divided by 10
//    truncating toward zero.
// They differ near grid lines: 9.7 is in cell 0 but gives image coordinate 1.
#pragma once

namespace view {

constexpr int Pitch = 10; // view units per image pixel

// The view units across and down the view of an image `side` pixels square.
constexpr int sizeFor(int side) {
    return Pitch * side + 1;
}
// The last grid line, the view's last unit: 10 `side`.
constexpr int lastGridLine(int side) {
    return Pitch * side;
}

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
