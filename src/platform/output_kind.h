// The kinds of file the editor and kilnconv write. Each is a row of the table
// in codec/kinds/output_kinds.h (its name, extension, filter, writer ...);
// the enum alone lives here, below the codec, so that the dialogs seam can
// name the kind the user chose.
#pragma once

// The first five are the save types (codec/icon/icon_type.h), numbered as
// the save dialog's filter list.
enum class OutputKind {
    Icon24 = 1,
    Icon256 = 2,
    Icon16 = 3,
    Monochrome = 4,
    Cursor = 5,
    IconSet,   // a Windows icon of several sizes
    CursorSet, // a Windows cursor of several sizes
    XCursor,   // an X cursor of one size or several, still or animated
    Png,       // a PNG picture, one file a size
};
