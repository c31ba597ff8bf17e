// The rules of File > "Export Icon Set...": the sizes it offers, which of them
// scale exactly, the sizes each kind of file starts with, the hot spot a
// cursor set gets, and what the settings store keeps of the last export.
//
// The kinds it offers are the rows of codec/kinds/output_kinds.h with an
// ExportSetOffer. Settings: "ExportSetKind" (the offer's value: icon, cursor
// or xcursor), the sizes last chosen for each kind (the offer's key,
// "ExportSetIconSizes", "ExportSetCursorSizes", "ExportSetXCursorSizes", as
// "16,32,48") and the folder last written to ("ExportSetDir"), offered for a
// document that has no file.
#pragma once

#include "codec/icon/hot_spot.h"
#include "codec/kinds/output_kinds.h"
#include "platform/dialogs.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

struct Document;

// The sizes offered, smallest first.
constexpr std::array<int, 10> ExportSetSizes{16, 20, 24, 32, 40, 48, 64, 96, 128, 256};

// The check boxes' texts: "32 x 32 (exact)", "20 x 20 (not exact)".
std::vector<SetSizeOption> exportSetOptions();

// The sizes a kind starts with before any export (its offer's): those its
// users' systems ask for (Windows' icon sizes, cursor sizes, X cursor theme
// sizes).
std::vector<int> defaultExportSizes(OutputKind kind);

// The sizes last chosen for the kind, or its defaults when none are stored or
// the stored text is no list of offered sizes.
std::vector<int> rememberedExportSizes(OutputKind kind);
// The kind last chosen; an icon at first.
OutputKind rememberedExportKind();
// Stores the kind and its sizes as the next export's start.
void rememberExportChoice(const IconSetChoice& choice);

// The hot spot a cursor set is written with: the document's, or the centre
// (16, 16) when none is set.
HotSpot exportHotSpot(const Document& d);
// What the dialog says about it.
std::string exportHotSpotNote(const Document& d);

// The question put to the dialog: the design, the hot spot, the remembered
// kind and the sizes checked for each kind.
IconSetRequest exportSetRequest(const Document& d, const Bitmap& design);

// The save dialog's filter ("Icon files (*.ico)|*.ico", the offer's) and the
// kind's extension (".ico", ".cur"; none for an X cursor, as themes hold them).
std::string exportSetFilter(OutputKind kind);
std::string exportSetExtension(OutputKind kind);

// The save dialog of the set, titled "Export Icon Set": the name NAME-set.ico
// or NAME-set.cur (NAME as Save As offers it), or NAME alone for an X cursor
// as Export X Cursor offers it, in the document's folder when the caption
// names its file, else in the folder last exported to ("ExportSetDir"). The
// name is never the document's own file (an X cursor named like an
// extensionless document is offered as NAME-set), so Enter cannot replace
// the work with the set. A name typed without an extension gets the kind's.
FileDialogRequest exportSetSaveRequest(const Document& d, OutputKind kind);
