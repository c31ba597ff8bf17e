/*
 * Decodes the first frame of a GIF in two ways that share their steps. OpenGif ties giflib to the
 * byte source, firstFrame reads records up to the image descriptor and settles sizes, transparent
 * index and colour table, and readLines delivers the indices. decodeGif paints the kept corner
 * into colours and a mask; streamGif turns lines into RGBA for a receiver. giflib reads forward
 * only, so that order is fixed.
 */
#include "codec/picture/gif_decoder.h"

#include <gif_lib.h>

#include <algorithm>
#include <array>
#include <new>
#include <vector>

namespace {

// giflib's read callback: a count below the length asked for tells giflib that the data ended. A
// negative length is raised to 0, as the cast to size_t would make it huge.
int readSource(GifFileType* gif, GifByteType* out, int length) {
    auto* in = static_cast<SourceCursor*>(gif->UserData);
    return static_cast<int>(in->take({out, static_cast<std::size_t>(std::max(length, 0))}));
}

[[noreturn]] void gifFault(int code) {
    // Running out of memory says nothing about the file, so it is not reported as damaged data.
    if (code == D_GIF_ERR_NOT_ENOUGH_MEM)
        throw std::bad_alloc();
    const char* text = GifErrorString(code);
    decodeFault(std::string("the GIF data is damaged or cut short (") +
                (text ? text : "unknown error") + ")");
}

// The frame rows in the order an interlaced frame stores them.
struct RowOrder {
    int height;
    bool interlaced;
    int pass = 0;
    int row = 0;

    static constexpr std::array<int, 4> Start = {0, 4, 2, 1};
    static constexpr std::array<int, 4> Step = {8, 8, 4, 2};

    // The frame row of the next line, -1 when there is none.
    int next() {
        if (!interlaced)
            return row < height ? row++ : -1;
        // Each pass starts at its own row and steps down; one with no row inside the height is
        // passed over. With height 5 the passes give 0, then 4, then 2, then 1 and 3.
        while (pass < 4) {
            const int r =
                Start[static_cast<std::size_t>(pass)] + row * Step[static_cast<std::size_t>(pass)];
            if (r < height) {
                ++row;
                return r;
            }
            ++pass;
            row = 0;
        }
        return -1;
    }
};

// The first frame of an open GIF, its descriptor read; its lines come next.
struct FirstFrame {
    std::int64_t left = 0, top = 0, width = 0, height = 0;
    std::int64_t screenW = 0, screenH = 0; // the picture's natural size
    bool interlaced = false;
    // -1 matches no index, as indices are bytes from 0 to 255.
    int transparent = -1;
    // Owned by the GifFileType, so it is valid only while the OpenGif lives.
    const ColorMapObject* map = nullptr;
};

FirstFrame firstFrame(GifFileType* gif, SizeBound bound) {
    FirstFrame f;
    bool sawControl = false;
    for (;;) {
        GifRecordType type = UNDEFINED_RECORD_TYPE;
        if (DGifGetRecordType(gif, &type) != GIF_OK)
            gifFault(gif->Error);
        if (type == TERMINATE_RECORD_TYPE)
            decodeFault("the GIF holds no image");
        if (type == EXTENSION_RECORD_TYPE) {
            int code = 0;
            GifByteType* block = nullptr;
            if (DGifGetExtension(gif, &code, &block) != GIF_OK)
                gifFault(gif->Error);
            // Graphics control: flags, delay (2 bytes), transparent index.
            if (code == GRAPHICS_EXT_FUNC_CODE && !sawControl && block && block[0] >= 4) {
                sawControl = true;
                if (block[1] & 0x01)
                    f.transparent = block[4];
            }
            // The remaining sub-blocks must be read to their end, or the next record type would be
            // taken from the middle of this extension.
            while (block)
                if (DGifGetExtensionNext(gif, &block) != GIF_OK)
                    gifFault(gif->Error);
            continue;
        }
        if (type == IMAGE_DESC_RECORD_TYPE)
            break;
    }

    if (DGifGetImageDesc(gif) != GIF_OK)
        gifFault(gif->Error);
    const GifImageDesc& frame = gif->Image;
    f.left = frame.Left;
    f.top = frame.Top;
    f.width = frame.Width;
    f.height = frame.Height;
    f.interlaced = frame.Interlace;
    f.screenW = gif->SWidth;
    f.screenH = gif->SHeight;
    if (f.screenW == 0 || f.screenH == 0) {
        // A screen of no size: the frame's extent stands for it.
        f.screenW = f.left + f.width;
        f.screenH = f.top + f.height;
    }
    if (f.screenW <= 0 || f.screenH <= 0)
        decodeFault("the GIF has an impossible size of " + std::to_string(f.screenW) + " x " +
                    std::to_string(f.screenH));
    checkPictureSize(f.screenW, f.screenH, bound);
    // The frame is bounded separately, because it may be larger than the screen and readLines
    // allocates by its width.
    checkPictureSize(std::max<std::int64_t>(f.width, 1), std::max<std::int64_t>(f.height, 1),
                     bound);
    f.map = frame.ColorMap ? frame.ColorMap : gif->SColorMap;
    if (!f.map)
        decodeFault("the GIF has no colour table");
    return f;
}

// Reads the frame's lines in stored order and hands each, with its screen
// row, to line(y, indices), for as long as it returns true.
template <typename Line> void readLines(GifFileType* gif, const FirstFrame& f, Line line) {
    std::vector<GifPixelType> indices(static_cast<std::size_t>(f.width));
    RowOrder order{static_cast<int>(f.height), f.interlaced};
    for (int r = order.next(); r >= 0; r = order.next()) {
        if (DGifGetLine(gif, indices.data(), static_cast<int>(f.width)) != GIF_OK)
            gifFault(gif->Error);
        if (!line(f.top + r, indices))
            return;
    }
}

// Owns the giflib handle. giflib keeps the address of `in`, so the object must not be copied; the
// destructor closes the handle also when a fault unwinds the decoder.
struct OpenGif {
    SourceCursor in;
    GifFileType* gif = nullptr;

    explicit OpenGif(const ByteSource& source) : in(source) {
        int error = 0;
        gif = DGifOpen(&in, readSource, &error);
        if (!gif)
            gifFault(error);
    }
    ~OpenGif() {
        int error = 0;
        DGifCloseFile(gif, &error);
    }
    OpenGif(const OpenGif&) = delete;
    OpenGif& operator=(const OpenGif&) = delete;
};

} // namespace

KeptPicture decodeGif(const ByteSource& source, int keep) {
    OpenGif open(source);
    const FirstFrame f = firstFrame(open.gif, SizeBound::Whole);
    KeptPicture p = keptPicture(f.screenW, f.screenH, keep);
    // White in the mask is transparent; a pixel turns black once the frame draws on it.
    p.mask.fill(White);
    p.alphaUsed = true;
    const std::int64_t keptW = p.colours.width(), keptH = p.colours.height();
    // Frame rows that land in the kept rows, still to be read.
    std::int64_t wanted = std::clamp<std::int64_t>(keptH - f.top, 0, f.height);
    if (f.left >= keptW)
        wanted = 0;
    if (wanted == 0) {
        p.alpha = alphaOfMask(p.mask);
        return p;
    }
    readLines(open.gif, f, [&](std::int64_t y, const std::vector<GifPixelType>& line) {
        // Later passes of an interlaced frame come back to higher rows, so a row below the kept
        // ones is skipped without ending the read.
        if (y >= keptH)
            return true;
        for (std::int64_t x = 0; x < f.width && f.left + x < keptW; ++x) {
            const int index = line[static_cast<std::size_t>(x)];
            if (index == f.transparent)
                continue;
            const int px = static_cast<int>(f.left + x), py = static_cast<int>(y);
            if (index < f.map->ColorCount) {
                const GifColorType& c = f.map->Colors[index];
                p.colours.at(px, py) = RGB(c.Red, c.Green, c.Blue);
            }
            p.mask.at(px, py) = Black;
        }
        // With 48 kept rows and a frame of 20 rows at top 40, wanted starts at 8 and reading stops
        // once rows 40 to 47 have come.
        return --wanted > 0;
    });
    p.alpha = alphaOfMask(p.mask);
    return p;
}

void streamGif(const ByteSource& source, PictureRows& rows) {
    OpenGif open(source);
    const FirstFrame f = firstFrame(open.gif, SizeBound::Streamed);
    // Called before the early return below, so the receiver learns the size even when no row
    // follows.
    rows.begin(static_cast<int>(f.screenW), static_cast<int>(f.screenH));
    // The screen's row: what the frame does not cover stays transparent.
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(f.screenW) * 4);
    // Columns of the frame that lie on the screen: screen 100, left 90, width 20 gives 10.
    const std::int64_t across = std::clamp<std::int64_t>(f.screenW - f.left, 0, f.width);
    if (across == 0 || f.top >= f.screenH)
        return;
    readLines(open.gif, f, [&](std::int64_t y, const std::vector<GifPixelType>& line) {
        if (y >= f.screenH)
            return true;
        // The buffer is reused for each row: these columns are rewritten every time, and those
        // outside the frame keep their zeros.
        for (std::int64_t x = 0; x < across; ++x) {
            const int index = line[static_cast<std::size_t>(x)];
            std::uint8_t* px = rgba.data() + static_cast<std::size_t>(f.left + x) * 4;
            // An index beyond the table is black, as in the kept corner.
            const GifColorType c =
                index < f.map->ColorCount ? f.map->Colors[index] : GifColorType{0, 0, 0};
            px[0] = c.Red;
            px[1] = c.Green;
            px[2] = c.Blue;
            px[3] = index == f.transparent ? 0 : 255;
        }
        rows.pixels(static_cast<int>(y), rgba.data(), 0, 1);
        return true;
    });
}
