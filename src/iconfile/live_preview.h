// The live preview: after every repaint the edit image is written as the icon
// file "temp.ico" in the preview folder (Editor::programFolder) and the 16 x 16
// view picReal16 is drawn from that file. The bytes come from the one encoder
// (encodeIcon24, codec/icon/icon_type.h) with the picture they hold, which fills
// the hidden surfaces and draws the view: each refresh encodes once and
// decodes once. The file is opened once for writing the bytes and reading
// them back for the view.
//
// The file holds the edit image in the second-pass 24-bit layout. When the
// folder is empty or the file cannot be written, nothing is reported and the
// 16 x 16 view is drawn from the same bytes in memory, so it still follows
// every edit.
#pragma once

#include "platform/program_paths.h"

#include "codec/icon/icon_format.h"
#include "surface/bitmap.h"

#include <string>

struct Editor;
struct IconImage;
struct Surfaces;

// Writes the preview file, fills the hidden surfaces picMask and PicImage with
// its read-back, and redraws the 16 x 16 view. The last step of every PaintDown.
// It also sets the main window's pointer kind back to the ordinary one, which
// ends a Set as Cursor try-out.
void SaveTemp(Editor& e);

// Draws the icon file held in `iconFile` into picReal16 at 16 x 16 over its
// light-grey background; leaves the view empty when it cannot be read.
void GetSmallIcon(Surfaces& surfaces, ByteView iconFile, const std::string& name);

// Deletes the preview file if it exists (the close sequence does this).
void DeleteTemp(const ProgramPaths& paths);

// The preview file's path: the folder, "/" unless it already ends with one,
// then the name, "temp.ico" unless given. Empty when the folder is empty.
inline constexpr const char* PreviewFileName = "temp.ico";
std::string PreviewPath(const std::string& folder, const std::string& name = PreviewFileName);
// This editor's preview file.
std::string PreviewPath(const ProgramPaths& paths);

// A preview file claimed for one running editor, so that two editors never
// write, show or delete each other's: "temp.ico" when no other editor holds
// it, else "temp-2.ico", "temp-3.ico" ... A claim is a lock on "<name>.lock"
// beside it, held while the claim lives; the lock of an editor that ended
// without cleaning up goes with its process, and its name is free again.
class PreviewClaim {
public:
    explicit PreviewClaim(const std::string& folder);
    PreviewClaim(const PreviewClaim&) = delete;
    PreviewClaim& operator=(const PreviewClaim&) = delete;
    ~PreviewClaim();
    // The claimed name; "temp.ico" when no lock could be taken at all (a
    // folder that takes no files), as before there were claims.
    const std::string& name() const { return name_; }

private:
    int fd_ = -1;
    std::string lockPath_;
    std::string name_ = PreviewFileName;
};

// The folder for the preview file: the program's own folder when the user may
// write there, otherwise the per-user cache folder "pixelkiln" (an installed
// program under /usr is not writable by its user). An installed program, one
// whose folder has "../share/pixelkiln" beside it, always uses the cache.
std::string PreviewFolderFor(const std::string& programDir);

// The 16 x 16 rendering of an icon: each 2 x 2 block becomes the average of
// its opaque pixels (rounded), or `background` when three or four of its four
// pixels are transparent. Two of four count as opaque, so one-pixel lines stay
// visible. An icon of another size is divided into 16 x 16 blocks the same way
// (transparent when more than half of a block is).
Bitmap smallIconView(const IconImage& icon, Colour background);
