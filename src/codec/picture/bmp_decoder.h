// .bmp files: the 14-byte file header, then a device-independent bitmap
// (dib.h). Only the rows that hold the kept top-left corner are read.
//
// Tolerant where common readers are: a pixel-data offset of 0 or one that
// points into the header means "right after the colour table"; a colour table
// that would run into the pixel data is shortened to what fits; colours used
// above what the depth allows means all of them; an index beyond the table
// gives black.
#pragma once

#include "codec/bytes/byte_source.h"
#include "codec/picture/kept_picture.h"

KeptPicture decodeBmp(const ByteSource& source, int keep);

// The whole picture to `rows`, a row at a time as the file stores them (see
// dib::streamRows): what is held is one row, never the picture. Faults as
// decodeBmp's.
void streamBmp(const ByteSource& source, PictureRows& rows);
