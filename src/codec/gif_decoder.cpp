/*
 * Decodes the first image of a GIF with giflib, which pulls its bytes through a SourceCursor.
 * Records are walked up to the first image descriptor, noting a transparent index on the way; then
 * the sizes are checked and the frame's lines are placed at its offset in the kept top-left part.
 * Reading stops once the last kept row is filled. Faults leave as exceptions.
 */
#include "codec/gif_decoder.h"

#include <gif_lib.h>

#include <algorithm>
#include <array>
#include <new>
#include <vector>

namespace {

int readSource(GifFileType* gif, GifByteType* out, int length) {
    auto* in = static_cast<SourceCursor*>(gif->UserData);
    // A negative length would turn into a huge size_t, hence the floor of 0.
    return static_cast<int>(in->take({out, static_cast<std::size_t>(std::max(length, 0))}));
}

struct Closer {
    GifFileType* gif;
    ~Closer() {
        int error = 0;
        DGifCloseFile(gif, &error);
    }
};

[[noreturn]] void gifFault(int code) {
    // Running out of memory says nothing about the file, so it is not reported as damage.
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

    // Ten interlaced rows come as 0 8, then 4, then 2 6, then 1 3 5 7 9. A pass that starts below
    // a short frame yields nothing and the next is tried.
    static constexpr std::array<int, 4> Start = {0, 4, 2, 1};
    static constexpr std::array<int, 4> Step = {8, 8, 4, 2};

    // The frame row of the next line, -1 when there is none.
    int next() {
        if (!interlaced)
            return row < height ? row++ : -1;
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

} // namespace

KeptPicture decodeGif(const ByteSource& source, int keep) {
    SourceCursor in(source);
    int error = 0;
    GifFileType* gif = DGifOpen(&in, readSource, &error);
    if (!gif)
        gifFault(error);
    // Declared after `in`, so the handle is closed while the cursor still exists, on a throw too.
    Closer closer{gif};

    // No pixel index is negative, so -1 matches none.
    int transparent = -1;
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
                // The first graphics control decides, even when its transparency flag is clear.
                sawControl = true;
                if (block[1] & 0x01)
                    transparent = block[4];
            }
            // The extension's sub-blocks must be read to the end before the next record can be.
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
    // In 64 bits the sums of offset and extent cannot overflow.
    const std::int64_t left = frame.Left, top = frame.Top;
    const std::int64_t frameW = frame.Width, frameH = frame.Height;
    std::int64_t width = gif->SWidth, height = gif->SHeight;
    if (width == 0 || height == 0) {
        // A screen of no size: the frame's extent stands for it.
        width = left + frameW;
        height = top + frameH;
    }
    if (width <= 0 || height <= 0)
        decodeFault("the GIF has an impossible size of " + std::to_string(width) + " x " +
                    std::to_string(height));
    checkPictureSize(width, height);
    // The frame is checked apart from the screen: it may reach past it, and its width sizes the
    // line buffer.
    checkPictureSize(std::max<std::int64_t>(frameW, 1), std::max<std::int64_t>(frameH, 1));
    const ColorMapObject* map = frame.ColorMap ? frame.ColorMap : gif->SColorMap;
    if (!map)
        decodeFault("the GIF has no colour table");

    KeptPicture p = keptPicture(width, height, keep);
    // White is transparent here: what the frame does not cover stays so, and drawn pixels turn
    // Black.
    p.mask.fill(White);
    p.alphaUsed = true;
    const std::int64_t keptW = p.colours.width(), keptH = p.colours.height();
    // Frame rows that land in the kept rows, still to be read.
    std::int64_t wanted = std::clamp<std::int64_t>(keptH - top, 0, frameH);
    if (left >= keptW)
        wanted = 0;

    std::vector<GifPixelType> line(static_cast<std::size_t>(frameW));
    RowOrder order{static_cast<int>(frameH), frame.Interlace};
    while (wanted > 0) {
        // One step for each line read, since giflib hands over interlaced lines in stored order.
        const int r = order.next();
        if (r < 0)
            break;
        if (DGifGetLine(gif, line.data(), static_cast<int>(frameW)) != GIF_OK)
            gifFault(gif->Error);
        const std::int64_t y = top + r;
        // Such a line still had to be read to reach later ones. With top 10 and 32 kept rows, row
        // 24 lands at 34 and is passed over, but row 4 of the next pass lands at 14.
        if (y >= keptH)
            continue;
        --wanted;
        for (std::int64_t x = 0; x < frameW && left + x < keptW; ++x) {
            const int index = line[static_cast<std::size_t>(x)];
            if (index == transparent)
                continue;
            const int px = static_cast<int>(left + x), py = static_cast<int>(y);
            if (index < map->ColorCount) {
                const GifColorType& c = map->Colors[index];
                p.colours.at(px, py) = RGB(c.Red, c.Green, c.Blue);
            }
            // An index past the colour table also makes the pixel opaque, with the colour
            // keptPicture gave it.
            p.mask.at(px, py) = Black;
        }
    }
    return p;
}
