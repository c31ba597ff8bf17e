// JPEG through libjpeg-turbo, keeping only the top-left corner.
//
// libjpeg buffers a whole image for progressive and other multi-scan JPEGs.
// The decoder therefore hands libjpeg the frame header with its height cut to
// the kept rows: the scans hold their blocks in raster order, so the top rows
// decode exactly, and the rest of each scan is skipped as data before the next
// marker. Memory then follows the kept rows, not the picture. Only the kept
// columns are converted (jpeg_crop_scanline), and decoding ends after the last
// kept row.
//
// Grey, YCbCr and RGB pictures are read; CMYK and YCCK (Adobe's inverted
// ones too) are converted to RGB. Errors come back through a longjmp from
// libjpeg's error manager, never by ending the program; a file cut short is
// read as far as it goes, as other readers do.
#pragma once

#include "codec/bytes/byte_source.h"
#include "codec/picture/kept_picture.h"

KeptPicture decodeJpeg(const ByteSource& source, int keep);

// The whole picture to `rows`, scanline by scanline. A sequential JPEG holds
// only libjpeg's few rows of blocks; a progressive or other multi-scan one
// holds its whole image of coefficients inside libjpeg, within MaxJpegMemory
// (picture_limits.h). Faults as decodeJpeg's.
void streamJpeg(const ByteSource& source, PictureRows& rows);
