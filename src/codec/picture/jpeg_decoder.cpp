#include "codec/picture/jpeg_decoder.h"

#include "codec/picture/picture_limits.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <limits>
#include <memory>
#include <vector>

// jpeglib.h needs size_t and FILE declared first.
#include <jpeglib.h>
// After jpeglib.h, which it needs.
#include <jerror.h>

namespace {

constexpr std::uint64_t NoPatch = std::numeric_limits<std::uint64_t>::max();

// The frame header (SOFn): where its height is, and the size it gives.
struct Frame {
    std::uint64_t heightAt = 0;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    int rowsPerMcu = 8; // 8 x the largest vertical sampling factor
};

bool isFrameMarker(int m) {
    return m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC;
}

// Walks the markers as libjpeg does (garbage before a marker is skipped) up to
// the frame header.
Frame findFrame(const ByteSource& source) {
    SourceCursor in(source);
    auto next = [&] {
        const auto b = in.byte();
        if (!b)
            decodeFault("the JPEG data ends before its frame header");
        return static_cast<int>(*b);
    };
    if (next() != 0xFF || next() != 0xD8)
        decodeFault("not a JPEG file");
    for (;;) {
        int m = next();
        while (m != 0xFF)
            m = next();
        while (m == 0xFF)
            m = next();
        if (m == 0 || (m >= 0xD0 && m <= 0xD7) || m == 0x01)
            continue; // stuffed byte or a marker without parameters
        if (m == 0xD9 || m == 0xDA)
            decodeFault("the JPEG data has no frame header");
        const int length = next() << 8 | next();
        if (length < 2)
            decodeFault("the JPEG data is damaged (a marker of length " + std::to_string(length) +
                        ")");
        if (isFrameMarker(m)) {
            Frame f;
            next(); // sample precision
            f.heightAt = in.position();
            f.height = static_cast<std::uint32_t>(next() << 8 | next());
            f.width = static_cast<std::uint32_t>(next() << 8 | next());
            const int components = next();
            for (int i = 0; i < components; ++i) {
                next(); // component id
                f.rowsPerMcu = std::max(f.rowsPerMcu, 8 * (next() & 0x0F));
                next(); // quantisation table
            }
            return f;
        }
        in.skip(static_cast<std::uint64_t>(length) - 2);
    }
}

struct ErrorManager {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

// Serves the source's bytes with the frame height replaced, and an end of
// image after the last byte.
struct SourceManager {
    jpeg_source_mgr pub;
    const ByteSource* bytes;
    std::uint64_t next;
    std::uint64_t patchAt;
    std::uint8_t patch[2];
    std::uint8_t buffer[16384];
    bool ended; // the data ran out and an end of image was put in its place
};

void errorExit(j_common_ptr cinfo) {
    auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, err->message);
    std::longjmp(err->jump, 1);
}

// Messages are not printed; warnings (damaged data that libjpeg reads on,
// such as a marker where the entropy-coded data should go on) are counted.
void quiet(j_common_ptr cinfo, int level) {
    if (level < 0)
        ++cinfo->err->num_warnings;
}

void countScans(j_common_ptr cinfo) {
    auto* d = reinterpret_cast<j_decompress_ptr>(cinfo);
    if (d->input_scan_number > MaxJpegScans) {
        auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
        std::snprintf(err->message, sizeof err->message, "more than %d scans", MaxJpegScans);
        std::longjmp(err->jump, 1);
    }
}

void initSource(j_decompress_ptr) {}

boolean fillInput(j_decompress_ptr cinfo) {
    auto* src = reinterpret_cast<SourceManager*>(cinfo->src);
    std::size_t n = src->bytes->read(src->next, src->buffer);
    if (n == 0) {
        // Cut short: end the image here, as libjpeg's own readers do.
        src->buffer[0] = 0xFF;
        src->buffer[1] = JPEG_EOI;
        n = 2;
        src->ended = true;
    } else {
        for (std::uint64_t i = 0; i < 2 && src->patchAt != NoPatch; ++i)
            if (src->patchAt + i >= src->next && src->patchAt + i < src->next + n)
                src->buffer[src->patchAt + i - src->next] = src->patch[i];
        src->next += n;
    }
    src->pub.next_input_byte = src->buffer;
    src->pub.bytes_in_buffer = n;
    return TRUE;
}

void skipInput(j_decompress_ptr cinfo, long count) {
    auto* src = reinterpret_cast<SourceManager*>(cinfo->src);
    if (count <= 0)
        return;
    const auto n = static_cast<std::size_t>(count);
    if (n <= src->pub.bytes_in_buffer) {
        src->pub.next_input_byte += n;
        src->pub.bytes_in_buffer -= n;
        return;
    }
    src->next += n - src->pub.bytes_in_buffer;
    src->pub.bytes_in_buffer = 0;
}

void termSource(j_decompress_ptr) {}

// Everything libjpeg touches, made before the setjmp so that a longjmp back
// skips no destructor.
struct Decode {
    jpeg_decompress_struct cinfo;
    ErrorManager err;
    SourceManager src;
    jpeg_progress_mgr progress;
    std::uint32_t expectWidth = 0;
    std::uint32_t expectHeight = 0;
    int keptW = 0;
    int keptH = 0;
    unsigned scaleNum = 8;          // the inverse DCT's scale, in eighths
    std::vector<std::uint8_t> rows; // keptH rows of keptW pixels, 4 bytes each
    std::vector<std::uint8_t> line;
    PictureRows* out = nullptr; // when streaming: every row goes here, none is kept
    bool cmyk = false;
    bool adobe = false;
    bool mismatch = false;
};

// A decoded line in place as R, G, B, 255: libjpeg's RGBX already is; CMYK
// is converted, with Adobe's inverted inks turned back.
void toRgba(std::uint8_t* line, int count, bool cmyk, bool adobe) {
    if (!cmyk)
        return;
    for (int x = 0; x < count; ++x) {
        std::uint8_t* px = line + static_cast<std::size_t>(x) * 4;
        auto ink = [&](int i) { return adobe ? 255 - px[i] : px[i]; };
        const int k = ink(3);
        auto channel = [&](int i) {
            return static_cast<std::uint8_t>((255 - ink(i)) * (255 - k) / 255);
        };
        const std::uint8_t r = channel(0), g = channel(1), b = channel(2);
        px[0] = r;
        px[1] = g;
        px[2] = b;
        px[3] = 255;
    }
}

// Runs libjpeg; false when it reported an error (in d.err.message).
bool runLibjpeg(Decode& d) {
    j_decompress_ptr cinfo = &d.cinfo;
    if (setjmp(d.err.jump)) {
        jpeg_destroy_decompress(cinfo);
        return false;
    }
    jpeg_create_decompress(cinfo);
    cinfo->mem->max_memory_to_use = MaxJpegMemory;
    cinfo->src = &d.src.pub;
    cinfo->progress = &d.progress;
    jpeg_read_header(cinfo, TRUE);
    if (cinfo->image_width != d.expectWidth || cinfo->image_height != d.expectHeight) {
        d.mismatch = true;
        jpeg_destroy_decompress(cinfo);
        return true;
    }
    switch (cinfo->jpeg_color_space) {
    case JCS_GRAYSCALE:
    case JCS_YCbCr:
    case JCS_RGB:
        cinfo->out_color_space = JCS_EXT_RGBX;
        break;
    case JCS_CMYK:
    case JCS_YCCK:
        cinfo->out_color_space = JCS_CMYK;
        d.cmyk = true;
        d.adobe = cinfo->saw_Adobe_marker;
        break;
    default:
        std::snprintf(d.err.message, sizeof d.err.message, "a colour space of %d components",
                      cinfo->num_components);
        jpeg_destroy_decompress(cinfo);
        return false;
    }
    cinfo->scale_num = d.scaleNum;
    cinfo->scale_denom = 8;
    jpeg_start_decompress(cinfo);
    // The kept columns and one column of blocks beyond them, which the
    // upsampling of the last kept columns looks at.
    const auto cropped = static_cast<JDIMENSION>(d.keptW + cinfo->max_h_samp_factor * DCTSIZE);
    if (cropped < cinfo->output_width) {
        JDIMENSION x = 0, w = cropped;
        jpeg_crop_scanline(cinfo, &x, &w);
    }
    d.line.resize(std::max<std::size_t>(cinfo->output_width, static_cast<std::size_t>(d.keptW)) *
                  4);
    for (int y = 0; y < d.keptH; ++y) {
        JSAMPROW out = d.line.data();
        if (jpeg_read_scanlines(cinfo, &out, 1) != 1)
            break; // cannot happen with a suspending source; keeps the rows so far
        // libjpeg pads every row after the data's end (or after damage it
        // reads past), each as costly as a real one: a streamed picture
        // beyond the bound of one decoded whole stops there, so that a few
        // bytes cannot cost billions of pixels.
        const bool padded = d.src.ended || cinfo->err->num_warnings > 0;
        if (d.out && padded && pictureTooLarge(cinfo->image_width, cinfo->image_height)) {
            std::snprintf(d.err.message, sizeof d.err.message,
                          "its data is cut short or damaged before row %d of %d", y + 1, d.keptH);
            jpeg_destroy_decompress(cinfo);
            return false;
        }
        toRgba(d.line.data(), d.keptW, d.cmyk, d.adobe);
        if (d.out)
            d.out->pixels(y, d.line.data(), 0, 1);
        else
            std::copy(d.line.begin(), d.line.begin() + d.keptW * 4,
                      d.rows.begin() + static_cast<std::ptrdiff_t>(y) * d.keptW * 4);
    }
    jpeg_abort_decompress(cinfo);
    jpeg_destroy_decompress(cinfo);
    return true;
}

// Sets up `d` to read `source` whose frame header is `frame`, libjpeg told
// that the picture is `decoded` rows tall; then runs libjpeg.
void decodeFrame(Decode& d, const ByteSource& source, const Frame& frame, std::uint32_t decoded) {
    d.expectWidth = frame.width;
    d.cinfo.err = jpeg_std_error(&d.err.pub);
    d.err.pub.error_exit = errorExit;
    d.err.pub.emit_message = quiet;
    d.progress.progress_monitor = countScans;
    d.src.bytes = &source;
    d.src.next = 0;
    d.src.patchAt = NoPatch;
    d.src.ended = false;
    d.expectHeight = decoded;
    if (decoded < frame.height) {
        d.src.patchAt = frame.heightAt;
        d.src.patch[0] = static_cast<std::uint8_t>(decoded >> 8);
        d.src.patch[1] = static_cast<std::uint8_t>(decoded & 0xFF);
    }
    d.src.pub.init_source = initSource;
    d.src.pub.fill_input_buffer = fillInput;
    d.src.pub.skip_input_data = skipInput;
    d.src.pub.resync_to_restart = jpeg_resync_to_restart;
    d.src.pub.term_source = termSource;
    d.src.pub.next_input_byte = nullptr;
    d.src.pub.bytes_in_buffer = 0;

    if (!runLibjpeg(d)) {
        // libjpeg holds a multi-scan picture whole and asks for more than
        // MaxJpegMemory only when it is that large: not damage.
        if (d.err.pub.msg_code == JERR_NO_BACKING_STORE)
            decodeFault("the JPEG is progressive or multi-scan and too large to read whole (more "
                        "than " +
                        std::to_string(MaxJpegMemory >> 20) + " MB)");
        decodeFault(std::string("the JPEG data is damaged (") + d.err.message + ")");
    }
    if (d.mismatch)
        decodeFault("the JPEG data is damaged (its frame header could not be read)");
}

// The frame header, its size checked.
Frame checkedFrame(const ByteSource& source, SizeBound bound) {
    const Frame frame = findFrame(source);
    if (frame.width == 0 || frame.height == 0)
        decodeFault("the JPEG frame header gives a size of " + std::to_string(frame.width) + " x " +
                    std::to_string(frame.height));
    checkPictureSize(frame.width, frame.height, bound);
    return frame;
}

// The smallest scale of the inverse DCT, 1/8 to 4/8, that leaves the
// picture's longer side at least `wanted` pixels (0: the whole picture); the
// whole picture when even half of it is too small. A block then decodes
// straight to its 1 to 4 pixels a side, the cheapest reduction there is, and
// what the receiver reduces further is still at least its size. The scaled
// transform rounds otherwise than a full decode (a level or three), which
// only a reduction of at least a half is worth.
unsigned scaleInEighths(const Frame& frame, int wanted) {
    const std::uint64_t longer = std::max(frame.width, frame.height);
    if (wanted <= 0)
        return 8;
    for (unsigned num = 1; num <= 4; ++num)
        if (longer * num >= std::uint64_t{8} * static_cast<std::uint64_t>(wanted))
            return num;
    return 8;
}

} // namespace

KeptPicture decodeJpeg(const ByteSource& source, int keep) {
    const Frame frame = checkedFrame(source, SizeBound::Whole);
    KeptPicture p = keptPicture(frame.width, frame.height, keep);
    if (p.colours.width() == 0 || p.colours.height() == 0)
        return p;

    auto d = std::make_unique<Decode>();
    d->keptW = p.colours.width();
    d->keptH = p.colours.height();
    d->rows.assign(static_cast<std::size_t>(d->keptW) * 4 * d->keptH, 0x80);
    // The kept rows and one row of blocks below them, which the upsampling
    // of the last kept rows looks at.
    const std::uint32_t mcu = static_cast<std::uint32_t>(frame.rowsPerMcu);
    decodeFrame(
        *d, source, frame,
        std::min(frame.height, (static_cast<std::uint32_t>(d->keptH) + mcu - 1) / mcu * mcu + mcu));

    for (int y = 0; y < d->keptH; ++y)
        for (int x = 0; x < d->keptW; ++x) {
            const std::uint8_t* px =
                d->rows.data() + (static_cast<std::size_t>(y) * d->keptW + x) * 4;
            p.colours.at(x, y) = RGB(px[0], px[1], px[2]);
        }
    return p;
}

void streamJpeg(const ByteSource& source, PictureRows& rows) {
    const Frame frame = checkedFrame(source, SizeBound::Streamed);
    auto d = std::make_unique<Decode>();
    d->scaleNum = scaleInEighths(frame, rows.largestSideWanted());
    // libjpeg's size at that scale (jpeg_calc_output_dimensions).
    auto scaled = [&](std::uint32_t side) {
        return static_cast<int>((std::uint64_t{side} * d->scaleNum + 7) / 8);
    };
    d->keptW = scaled(frame.width);
    d->keptH = scaled(frame.height);
    rows.begin(d->keptW, d->keptH);
    d->out = &rows;
    decodeFrame(*d, source, frame, frame.height);
}
