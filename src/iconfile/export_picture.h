// File > "Export Picture...": the image written as a PNG picture with alpha,
// the form the web, Linux application icons (hicolor) and other editors take.
//
// Setting: "ExportPictureDir", the folder last written to.
#pragma once

#include "platform/dialogs.h"

struct Document;
struct Editor;

// The save dialog, titled "Export Picture", with the filter "PNG pictures
// (*.png)|*.png": NAME.png (NAME as Save As offers it), in the folder last
// exported to, else beside the document. Never the document's own file: a
// PNG document's own name is offered as NAME-32.png.
FileDialogRequest exportPictureSaveRequest(const Document& d);

// Asks for a file name and writes the 32 x 32 image there as an 8-bit RGBA
// PNG (codec/picture/png_encoder.h): every pixel of the transparent colour alpha 0,
// every other one its colour at alpha 255. A name typed without an extension
// gets ".png". Cancel writes nothing; a failed write shows "Error # <number>
// - <description>" and leaves any old file whole. Like the other exports it
// is no save: the document's name, its caption, ImageModified and the
// history stay as they were.
void mnuExportPicture_Click(Editor& e);
