// PNG through libspng. A small picture with no rows beyond the kept part is
// decoded whole in one call; any other is read progressively row by row: only
// the kept rows and columns are held, and reading stops after the last kept
// row (an interlaced PNG is read until the last pass has reached it). The
// image-size and chunk
// limits of libspng are set, so a picture beyond the bounds of
// picture_decoder.h is refused from its header. Alpha below 128 is
// transparent, a tRNS chunk included; 16-bit samples keep their high byte.
#pragma once

#include "codec/bytes/byte_source.h"
#include "codec/picture/kept_picture.h"

#include <string>

// `name` ("image 2" in an icon) is who the fault texts speak of.
KeptPicture decodePng(const ByteSource& source, int keep, const std::string& name = "");

// The whole picture, decoded progressively into one row buffer and handed to
// `rows` row by row; an interlaced picture pass by pass, each pass's pixels of
// a row once. Memory grows with the width alone. Faults as decodePng's.
void streamPng(const ByteSource& source, PictureRows& rows, const std::string& name = "");
