#include "codec/icon/animated_cursor.h"

#include "codec/bytes/byte_writer.h"
#include "codec/icon/icon_format.h"
#include "codec/icon/icon_reader.h"
#include "codec/picture/kept_picture.h"
#include "codec/picture/picture_limits.h"
#include "files/write.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr std::size_t ChunkHeaderSize = 8;
constexpr std::size_t RiffHeaderSize = 12; // "RIFF", size, "ACON"
constexpr std::uint32_t AnihSize = 36;
constexpr std::uint32_t FramesAreIconFiles = 1;
constexpr std::uint32_t HasSequence = 2;

std::string str(std::uint64_t v) {
    return std::to_string(v);
}

bool idIs(ByteView file, std::size_t at, const char* id) {
    return at <= file.size() && file.size() - at >= 4 && std::memcmp(file.data() + at, id, 4) == 0;
}

// A chunk's four letters for a message, anything unprintable as '?'.
std::string idText(ByteView file, std::size_t at) {
    std::string id;
    for (std::size_t i = at; i < at + 4 && i < file.size(); ++i)
        id += file[i] >= 0x20 && file[i] < 0x7F ? static_cast<char>(file[i]) : '?';
    return "'" + id + "'";
}

struct Chunk {
    std::size_t at = 0; // the chunk's header
    std::size_t data = 0;
    std::size_t size = 0;
};

// Calls visit(chunk) for each chunk of [begin, end) in turn. A chunk that
// claims more than is left is a fault; fewer than a header's bytes at the end
// (a last pad byte, say) are passed over.
template <typename Visit>
void forEachChunk(ByteView file, std::size_t begin, std::size_t end, Visit visit) {
    std::size_t at = begin;
    while (at < end && end - at >= ChunkHeaderSize) {
        const std::size_t size = le32(file, at + 4);
        const std::size_t left = end - at - ChunkHeaderSize;
        if (size > left)
            decodeFault("the " + idText(file, at) + " chunk at byte " + str(at) + " claims " +
                        str(size) + " bytes, but " + str(left) + " are left");
        visit(Chunk{at, at + ChunkHeaderSize, size});
        at += ChunkHeaderSize + size + size % 2;
    }
}

struct Header {
    std::uint32_t frames = 0;
    std::uint32_t steps = 0;
    std::uint32_t displayRate = 0;
    std::uint32_t flags = 0;
};

// The chunks that matter, wherever they stand in the file.
struct Layout {
    std::optional<Header> header;
    std::optional<Chunk> rate;
    std::optional<Chunk> sequence;
    std::optional<Chunk> frameList; // the list's contents, after "fram"
};

void once(const std::optional<Chunk>& seen, const char* what) {
    if (seen)
        decodeFault(std::string("the file holds two ") + what);
}

Layout layoutOf(ByteView file) {
    // A RIFF size past the end is taken as the end: a chunk that then runs
    // past it is what is named.
    const std::size_t end =
        RiffHeaderSize - 4 + std::clamp<std::size_t>(le32(file, 4), 4, file.size() - 8);
    Layout l;
    forEachChunk(file, RiffHeaderSize, end, [&](const Chunk& c) {
        if (idIs(file, c.at, "anih")) {
            if (l.header)
                decodeFault("the file holds two 'anih' chunks");
            if (c.size < AnihSize)
                decodeFault("the 'anih' chunk is " + str(c.size) + " bytes, not " + str(AnihSize));
            ByteReader r(file, c.data + 4); // past its own size field
            Header h;
            h.frames = r.u32();
            h.steps = r.u32();
            r.skip(16); // width, height, bit count, planes: the frames' own count
            h.displayRate = r.u32();
            h.flags = r.u32();
            l.header = h;
        } else if (idIs(file, c.at, "rate")) {
            once(l.rate, "'rate' chunks");
            l.rate = c;
        } else if (idIs(file, c.at, "seq ")) {
            once(l.sequence, "'seq ' chunks");
            l.sequence = c;
        } else if (idIs(file, c.at, "LIST") && c.size >= 4 && idIs(file, c.data, "fram")) {
            once(l.frameList, "'fram' lists");
            l.frameList = Chunk{c.at, c.data + 4, c.size - 4};
        }
        // Anything else (an "INFO" list of title and artist, chunks of other
        // programs) is passed over.
    });
    return l;
}

std::vector<std::uint32_t> numbers(ByteView file, const Chunk& c, std::uint32_t steps,
                                   const char* what) {
    if (c.size / 4 < steps)
        decodeFault("the '" + std::string(what) + "' chunk holds " + str(c.size / 4) +
                    " values for " + str(steps) + " steps");
    std::vector<std::uint32_t> out(steps);
    ByteReader r(file, c.data);
    for (std::uint32_t& v : out)
        v = r.u32();
    return out;
}

std::string frameName(std::size_t frame, std::size_t frames) {
    return "frame " + str(frame) + " of " + str(frames) + " (frames 0 to " + str(frames - 1) + ")";
}

// The structure: counts, order and rates, and each frame's bytes. The frames
// themselves are read afterwards.
AnimatedCursor parse(ByteView file) {
    if (!looksLikeAnimatedCursor(file))
        decodeFault("not an animated cursor (no RIFF header of form ACON)");
    if (file.size() > MaxIconFileBytes)
        decodeFault("the animated cursor is too large (more than " + str(MaxIconFileBytes) +
                    " bytes)");
    const Layout l = layoutOf(file);
    if (!l.header)
        decodeFault("the file has no 'anih' header");
    const Header& h = *l.header;
    if (!(h.flags & FramesAreIconFiles))
        decodeFault("the frames are bare bitmaps (flag 1 of the 'anih' header is clear), which "
                    "are not read");
    if (h.frames == 0 || h.steps == 0)
        decodeFault(std::string("the header names no ") + (h.frames == 0 ? "frames" : "steps"));
    // Every frame takes a chunk header at least.
    if (h.frames > MaxAnimatedCursorFrames || h.frames > file.size() / ChunkHeaderSize)
        decodeFault(
            "the header names " + str(h.frames) + " frames, more than " +
            str(std::min<std::uint64_t>(MaxAnimatedCursorFrames, file.size() / ChunkHeaderSize)));
    if (h.steps > MaxAnimatedCursorSteps)
        decodeFault("the header names " + str(h.steps) + " steps, more than " +
                    str(MaxAnimatedCursorSteps));
    if (!l.frameList)
        decodeFault("the file has no 'fram' list of frames");

    AnimatedCursor cursor;
    cursor.displayRate = h.displayRate;
    const Chunk& list = *l.frameList;
    std::size_t found = 0;
    forEachChunk(file, list.data, list.data + list.size, [&](const Chunk& c) {
        if (idIs(file, c.at, "LIST") || idIs(file, c.at, "RIFF"))
            decodeFault("a list at byte " + str(c.at) +
                        " inside the 'fram' list, where only frames belong");
        if (!idIs(file, c.at, "icon"))
            return;
        if (found++ < h.frames)
            cursor.frames.emplace_back(file.begin() + static_cast<std::ptrdiff_t>(c.data),
                                       file.begin() + static_cast<std::ptrdiff_t>(c.data + c.size));
    });
    if (found != h.frames)
        decodeFault("the header names " + str(h.frames) + " frames, the 'fram' list holds " +
                    str(found));

    if (l.sequence) {
        cursor.sequence = numbers(file, *l.sequence, h.steps, "seq ");
        for (std::size_t step = 0; step < cursor.sequence.size(); ++step)
            if (cursor.sequence[step] >= h.frames)
                decodeFault("step " + str(step) + " of the sequence names " +
                            frameName(cursor.sequence[step], h.frames));
    } else if (h.steps != h.frames) {
        decodeFault("the header names " + str(h.steps) + " steps for " + str(h.frames) + " frames" +
                    (h.flags & HasSequence ? " and the 'seq ' chunk is missing" : ""));
    }
    if (l.rate)
        cursor.rates = numbers(file, *l.rate, h.steps, "rate");
    return cursor;
}

// Every frame must read, and all of them together stay within
// MaxAnimatedCursorPixels (the one image of each that the icon reader
// chooses, which is what every use starts from). Every frame's headers are
// read, and the bound checked, before any frame is decoded; the frames then
// share one allowance, so images that fail cost at most as much again.
// The frames' headers are kept in `cursor` for the reads that follow.
void checkFrames(AnimatedCursor& cursor, std::size_t fileBytes) {
    const std::string name = "frame";
    std::int64_t pixels = 0;
    for (std::size_t i = 0; i < cursor.frames.size(); ++i) {
        KilnError error;
        std::optional<IconHeaders> headers = IconHeaders::read(cursor.frames[i], name, error);
        if (!headers)
            decodeFault(frameName(i, cursor.frames.size()) + ": " + error.fault);
        const ChosenSize size = headers->chosenSize();
        pixels += std::int64_t{size.width} * size.height;
        if (pixels > MaxAnimatedCursorPixels)
            decodeFault("the frames hold more than " + str(MaxAnimatedCursorPixels) +
                        " pixels in all");
        cursor.headers.push_back(std::move(*headers));
    }
    DecodeAllowance allowance = iconFileAllowance(fileBytes, pixels);
    for (std::size_t i = 0; i < cursor.frames.size(); ++i) {
        KilnError error;
        if (!ReadIcon(cursor.frames[i], cursor.headers[i], name, error, allowance))
            decodeFault(frameName(i, cursor.frames.size()) + ": " + error.fault);
    }
}

void putChunk(ByteWriter& w, const char* id, ByteView data) {
    w.bytes(ByteView(reinterpret_cast<const std::uint8_t*>(id), 4));
    w.u32(static_cast<std::uint32_t>(data.size()));
    w.bytes(data);
    if (data.size() % 2)
        w.u8(0);
}

Bytes numberBytes(std::span<const std::uint32_t> values) {
    Bytes out;
    ByteWriter w(out);
    for (const std::uint32_t v : values)
        w.u32(v);
    return out;
}

bool inOrder(const AnimatedCursor& cursor) {
    if (cursor.sequence.empty())
        return true;
    if (cursor.sequence.size() != cursor.frames.size())
        return false;
    for (std::size_t i = 0; i < cursor.sequence.size(); ++i)
        if (cursor.sequence[i] != i)
            return false;
    return true;
}

} // namespace

bool looksLikeAnimatedCursor(ByteView bytes) {
    return bytes.size() >= RiffHeaderSize && std::memcmp(bytes.data(), "RIFF", 4) == 0 &&
           std::memcmp(bytes.data() + 8, "ACON", 4) == 0;
}

std::optional<AnimatedCursor> ReadAnimatedCursor(ByteView bytes, const std::string& name,
                                                 KilnError& error) {
    try {
        AnimatedCursor cursor = parse(bytes);
        checkFrames(cursor, bytes.size());
        return cursor;
    } catch (const DecodeFault& f) {
        error = invalidPicture(name, f.what);
    }
    return std::nullopt;
}

std::int64_t chosenPixelsOfFrames(const AnimatedCursor& cursor) {
    std::int64_t pixels = 0;
    for (const IconHeaders& headers : cursor.headers) {
        const ChosenSize size = headers.chosenSize();
        pixels += std::int64_t{size.width} * size.height;
    }
    return pixels;
}

Bytes animatedCursorBytes(const AnimatedCursor& cursor) {
    const bool ordered = inOrder(cursor);
    const std::size_t steps = ordered ? cursor.frames.size() : cursor.sequence.size();
    // Rates all alike are the header's one rate.
    const bool sameRates =
        cursor.rates.empty() || std::all_of(cursor.rates.begin(), cursor.rates.end(),
                                            [&](std::uint32_t r) { return r == cursor.rates[0]; });
    const std::uint32_t displayRate = cursor.rates.empty() ? cursor.displayRate : cursor.rates[0];

    Bytes header;
    ByteWriter h(header);
    h.u32(AnihSize);
    h.u32(static_cast<std::uint32_t>(cursor.frames.size()));
    h.u32(static_cast<std::uint32_t>(steps));
    for (int i = 0; i < 4; ++i)
        h.u32(0); // width, height, bit count, planes: in the frames
    h.u32(displayRate);
    h.u32(FramesAreIconFiles | (ordered ? 0 : HasSequence));

    Bytes frames{'f', 'r', 'a', 'm'};
    ByteWriter f(frames);
    for (const Bytes& frame : cursor.frames)
        putChunk(f, "icon", frame);

    Bytes body{'A', 'C', 'O', 'N'};
    ByteWriter w(body);
    putChunk(w, "anih", header);
    if (!sameRates)
        putChunk(w, "rate", numberBytes(cursor.rates));
    if (!ordered)
        putChunk(w, "seq ", numberBytes(cursor.sequence));
    putChunk(w, "LIST", frames);

    Bytes out;
    out.reserve(body.size() + ChunkHeaderSize);
    ByteWriter o(out);
    putChunk(o, "RIFF", body);
    return out;
}

std::optional<KilnError> WriteAnimatedCursor(const std::string& path,
                                             const AnimatedCursor& cursor) {
    return fileio::replaceFile(path, animatedCursorBytes(cursor));
}
