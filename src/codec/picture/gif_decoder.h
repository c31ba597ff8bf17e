// GIF through giflib, read from the source with a read function: the first
// frame only, placed at its position on the logical screen, whose size is the
// picture's natural size. Screen pixels the frame does not cover and pixels of
// the transparent index (from the graphics control extension before the
// frame) are transparent. Interlaced frames are placed row by row; lines are
// read only until the kept rows are complete.
#pragma once

#include "codec/bytes/byte_source.h"
#include "codec/picture/kept_picture.h"

KeptPicture decodeGif(const ByteSource& source, int keep);

// The first frame on its screen to `rows`, line by line as stored: an
// interlaced frame pass by pass. One line is held, never the picture. Faults
// as decodeGif's.
void streamGif(const ByteSource& source, PictureRows& rows);
