/*
 * Checks a metafile's headers, walks its records by their sizes alone, and builds a new stream
 * around those records for a renderer to play. readMetafileLayout comes first: it turns the bytes
 * into a MetafileLayout or a fault text. metafilePlayStream then takes that layout with the same
 * bytes, since it cuts the file's records out by the layout's offsets without checking them again.
 * What it writes is a fresh standard header, optional records that paint black, the mapping
 * records, and the file's own records closed by an end record.
 */
#include "codec/picture/metafile.h"

#include "codec/bytes/byte_reader.h"
#include "codec/picture/picture_limits.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

constexpr std::uint32_t PlaceableKey = 0x9AC6CDD7;
constexpr std::size_t PlaceableSize = 22;
constexpr std::size_t StandardHeaderSize = 18;

// Record functions we read or write.
constexpr std::uint16_t META_EOF = 0x0000;
constexpr std::uint16_t META_SAVEDC = 0x001E;
constexpr std::uint16_t META_SETMAPMODE = 0x0103;
constexpr std::uint16_t META_RESTOREDC = 0x0127;
constexpr std::uint16_t META_SELECTOBJECT = 0x012D;
constexpr std::uint16_t META_DELETEOBJECT = 0x01F0;
constexpr std::uint16_t META_SETWINDOWORG = 0x020B;
constexpr std::uint16_t META_SETWINDOWEXT = 0x020C;
constexpr std::uint16_t META_SETVIEWPORTEXT = 0x020E;
constexpr std::uint16_t META_CREATEPENINDIRECT = 0x02FA;
constexpr std::uint16_t META_CREATEBRUSHINDIRECT = 0x02FC;
constexpr std::uint16_t META_RECTANGLE = 0x041B;
constexpr std::int16_t MM_ANISOTROPIC = 8;
constexpr std::int16_t PS_NULL = 5;
constexpr std::uint16_t BS_SOLID = 0;

std::int16_t getS16(ByteView b, std::size_t at) {
    return static_cast<std::int16_t>(le16(b, at));
}

void put16(Bytes& out, std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v & 0xFF));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void put32(Bytes& out, std::uint32_t v) {
    put16(out, static_cast<std::uint16_t>(v & 0xFFFF));
    put16(out, static_cast<std::uint16_t>(v >> 16));
}
void putRecord(Bytes& out, std::uint16_t function, std::initializer_list<std::int16_t> params) {
    // Sizes count 16-bit words: two for the size itself, one for the function, then one a
    // parameter. A rectangle with four parameters is 7 words, 14 bytes.
    put32(out, static_cast<std::uint32_t>(3 + params.size()));
    put16(out, function);
    for (std::int16_t p : params)
        put16(out, static_cast<std::uint16_t>(p));
}

// The standard header's first three fields: type, length in words, version.
bool standardHeaderStartsAt(ByteView b, std::size_t at) {
    if (b.size() < at + 6)
        return false;
    const std::uint16_t type = le16(b, at), words = le16(b, at + 2), version = le16(b, at + 4);
    return (type == 1 || type == 2) && words == 9 && (version == 0x0100 || version == 0x0300);
}

// Pixels at 96 per inch for `units` logical units at `perInch`; at least 1.
int pixelsOf(int units, int perInch) {
    const double px = std::round(std::abs(static_cast<double>(units)) * 96.0 / perInch);
    const double beyond = static_cast<double>(MaxPictureSide) + 1;
    return px < 1 ? 1 : px > beyond ? static_cast<int>(beyond) : static_cast<int>(px);
}

} // namespace

// Four bytes are enough to know a placeable file and six for a standard one; a shorter head gives
// false. This is only a quick look, and readMetafileLayout does the full check.
bool looksLikeMetafile(ByteView head) {
    if (head.size() >= 4 && le32(head, 0) == PlaceableKey)
        return true;
    return standardHeaderStartsAt(head, 0);
}

std::optional<MetafileLayout> readMetafileLayout(ByteView b, std::string& fault) {
    MetafileLayout m;
    std::size_t at = 0;
    if (b.size() >= 4 && le32(b, 0) == PlaceableKey) {
        if (b.size() < PlaceableSize) {
            fault = "the metafile header is cut short";
            return std::nullopt;
        }
        // The checksum is the XOR of the ten words before it, bytes 0 to 19, the key included.
        std::uint16_t sum = 0;
        for (std::size_t i = 0; i < 10; ++i)
            sum ^= le16(b, 2 * i);
        if (sum != le16(b, 20)) {
            fault = "the metafile header's checksum is wrong";
            return std::nullopt;
        }
        // Widened to int before subtracting: a frame from -32768 to 32767 has an extent of 65535,
        // which 16 bits could not hold.
        const int left = getS16(b, 6), top = getS16(b, 8);
        const int right = getS16(b, 10), bottom = getS16(b, 12);
        const int perInch = le16(b, 14);
        // pixelsOf divides by this, so zero must be turned away first.
        if (perInch == 0) {
            fault = "the metafile header gives no units per inch";
            return std::nullopt;
        }
        if (right == left || bottom == top) {
            fault = "the metafile's frame is empty";
            return std::nullopt;
        }
        m.placeable = true;
        m.left = left;
        m.top = top;
        m.extentX = right - left;
        m.extentY = bottom - top;
        m.width = pixelsOf(m.extentX, perInch);
        m.height = pixelsOf(m.extentY, perInch);
        at = PlaceableSize;
    }
    if (b.size() < at + StandardHeaderSize) {
        fault = "the metafile header is cut short";
        return std::nullopt;
    }
    if (!standardHeaderStartsAt(b, at)) {
        fault = "the metafile header is not valid";
        return std::nullopt;
    }
    m.objects = le16(b, at + 10);
    at += StandardHeaderSize;
    m.recordsStart = at;

    bool haveOrigin = false, haveExtent = false;
    // `at` never passes the end, because each step is checked against the bytes left; the unsigned
    // subtraction therefore cannot wrap.
    while (b.size() - at >= 6) {
        const std::uint32_t words = le32(b, at);
        const std::uint16_t function = le16(b, at + 4);
        // A size of 0 would keep the walk on the same record for ever. Halving the bytes left,
        // rather than doubling `words`, avoids overflow in 32 bits.
        if (words < 3 || words > (b.size() - at) / 2) {
            fault = words < 3 ? "a metafile record has a size below its own header"
                              : "the metafile is cut short inside a record";
            return std::nullopt;
        }
        m.largestRecord = std::max(m.largestRecord, words);
        const std::size_t params = at + 6;
        // Five words mean a header and both parameters, stored y before x. A placeable file
        // already has its frame from the header, so its window records are left to the renderer.
        if (!m.placeable && words >= 5) {
            if (function == META_SETWINDOWORG && !haveOrigin) {
                m.top = getS16(b, params);
                m.left = getS16(b, params + 2);
                haveOrigin = true;
            } else if (function == META_SETWINDOWEXT && !haveExtent) {
                const int y = getS16(b, params), x = getS16(b, params + 2);
                // An extent with a zero side is passed over without setting haveExtent, so a later
                // usable record can still give the size.
                if (x != 0 && y != 0) {
                    m.extentX = x;
                    m.extentY = y;
                    m.width = pixelsOf(x, 96);
                    m.height = pixelsOf(y, 96);
                    haveExtent = true;
                }
            }
        }
        at += std::size_t{words} * 2;
        if (words == 3 && function == META_EOF) {
            m.endRecord = true;
            break;
        }
    }
    m.recordsEnd = at;
    // A file without an end record is accepted if its last record ends exactly at the end of the
    // bytes; 1 to 5 stray bytes are a fault. After an end record, trailing bytes are ignored and
    // stay outside recordsEnd.
    if (!m.endRecord && at != b.size()) {
        fault = "the metafile is cut short inside a record";
        return std::nullopt;
    }
    if (pictureTooLarge(m.width, m.height)) {
        fault = pictureTooLargeText();
        return std::nullopt;
    }
    return m;
}

Bytes metafilePlayStream(ByteView bytes, const MetafileLayout& m, int keptWidth, int keptHeight,
                         bool onBlack) {
    Bytes records;
    if (onBlack) {
        // Slots 0 and 1 are free before the file's first record and free again
        // after ours, so the file's own object numbers are unchanged.
        const auto w = static_cast<std::int16_t>(std::clamp(keptWidth + 1, 1, 32767));
        const auto h = static_cast<std::int16_t>(std::clamp(keptHeight + 1, 1, 32767));
        putRecord(records, META_CREATEBRUSHINDIRECT,
                  {static_cast<std::int16_t>(BS_SOLID), 0, 0, 0});
        putRecord(records, META_CREATEPENINDIRECT, {PS_NULL, 0, 0, 0, 0});
        putRecord(records, META_SAVEDC, {});
        putRecord(records, META_SELECTOBJECT, {0});
        putRecord(records, META_SELECTOBJECT, {1});
        // Parameters run bottom, right, top, left. This is played before any mapping record, so
        // units are still pixels, and the edges lie one pixel outside the kept area: 100 kept
        // columns are covered from -1 to 101.
        putRecord(records, META_RECTANGLE, {h, w, -1, -1});
        // Restoring puts the earlier brush and pen back, so ours are no longer selected when they
        // are deleted.
        putRecord(records, META_RESTOREDC, {-1});
        putRecord(records, META_DELETEOBJECT, {0});
        putRecord(records, META_DELETEOBJECT, {1});
    }
    // The frame onto the natural size. An extent beyond 16 bits (a placeable
    // frame of more than 32767 units) is halved together with its pixels.
    int extX = m.extentX, extY = m.extentY, vpX = m.width, vpY = m.height;
    // For example, 65535 units over 4369 pixels become 32767 over 2184, nearly the same scale.
    // Division truncates towards zero, so a mirrored frame keeps its sign, and the viewport never
    // falls below 1.
    while (std::abs(extX) > 32767 || vpX > 32767) {
        extX /= 2;
        vpX = std::max(1, vpX / 2);
    }
    while (std::abs(extY) > 32767 || vpY > 32767) {
        extY /= 2;
        vpY = std::max(1, vpY / 2);
    }
    auto s16 = [](int v) { return static_cast<std::int16_t>(std::clamp(v, -32768, 32767)); };
    // These precede the file's records, so they act as a starting state that the file's own
    // mapping records can still change.
    putRecord(records, META_SETMAPMODE, {MM_ANISOTROPIC});
    putRecord(records, META_SETWINDOWORG, {s16(m.top), s16(m.left)});
    putRecord(records, META_SETWINDOWEXT, {s16(extY), s16(extX)});
    putRecord(records, META_SETVIEWPORTEXT, {s16(vpY), s16(vpX)});

    const ByteView own = bytes.subspan(m.recordsStart, m.recordsEnd - m.recordsStart);
    // The last term is the 6-byte end record appended below when the file lacks one. Each part is
    // a whole number of words, so halving the total for the header is exact.
    const std::size_t totalBytes =
        StandardHeaderSize + records.size() + own.size() + (m.endRecord ? 0 : 6);

    Bytes out;
    out.reserve(totalBytes);
    put16(out, 1);      // in memory
    put16(out, 9);      // header words
    put16(out, 0x0300); // version
    put32(out, static_cast<std::uint32_t>(totalBytes / 2));
    // Our brush and pen may need two slots beyond those the file declares; the cap keeps the sum
    // within the 16-bit field.
    put16(out, static_cast<std::uint16_t>(std::min(65535, m.objects + (onBlack ? 2 : 0))));
    // Our own longest record is the pen's, 3 + 5 = 8 words, so the maximum must not be lower even
    // if the file's records are all shorter.
    put32(out, std::max<std::uint32_t>(m.largestRecord, 8));
    put16(out, 0);
    out.insert(out.end(), records.begin(), records.end());
    out.insert(out.end(), own.begin(), own.end());
    if (!m.endRecord)
        putRecord(out, META_EOF, {});
    return out;
}
