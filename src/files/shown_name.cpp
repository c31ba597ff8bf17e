#include "files/shown_name.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace fileio {

namespace {

// The length of the UTF-8 sequence that starts `text` at `at` and its code
// point; 0 when the byte there starts none (a stray continuation byte, an
// overlong form, a surrogate, beyond U+10FFFF or cut short).
std::size_t sequenceAt(std::string_view text, std::size_t at, std::uint32_t& code) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned lead = byte(at);
    std::size_t length;
    std::uint32_t min;
    if (lead < 0x80) {
        code = lead;
        return 1;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, min = 0x80, code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, min = 0x800, code = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, min = 0x10000, code = lead & 0x07;
    } else {
        return 0;
    }
    if (text.size() - at < length)
        return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80)
            return 0;
        code = code << 6 | (byte(at + i) & 0x3F);
    }
    if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return 0;
    return length;
}

std::string hexEscape(unsigned value, int digits, char kind) {
    static constexpr char Hex[] = "0123456789abcdef";
    std::string out = {'\\', kind};
    for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4)
        out += Hex[(value >> shift) & 0xF];
    return out;
}

// Code points that move or hide text on a terminal although they are valid:
// the C1 controls (U+009B starts a control sequence on some terminals), the
// line and paragraph separators and the marks that turn the direction of
// what follows.
bool hiddenControl(std::uint32_t c) {
    return (c >= 0x80 && c <= 0x9F) || c == 0x2028 || c == 0x2029 || (c >= 0x202A && c <= 0x202E) ||
           (c >= 0x2066 && c <= 0x2069) || c == 0x200E || c == 0x200F || c == 0x061C;
}

// One character of `text` at `at` as shown, and how many bytes it took.
std::string shownCharacter(std::string_view text, std::size_t at, bool escapeBackslash,
                           std::size_t& taken) {
    std::uint32_t code = 0;
    const std::size_t length = sequenceAt(text, at, code);
    if (length == 0) {
        taken = 1;
        return hexEscape(static_cast<unsigned char>(text[at]), 2, 'x');
    }
    taken = length;
    if (code == '\n')
        return "\\n";
    if (code == '\r')
        return "\\r";
    if (code == '\t')
        return "\\t";
    if (code < 0x20 || code == 0x7F)
        return hexEscape(code, 2, 'x');
    if (code == '\\' && escapeBackslash)
        return "\\\\";
    if (hiddenControl(code))
        return hexEscape(code, 4, 'u');
    return std::string(text.substr(at, length));
}

struct Shown {
    std::size_t at;     // where the character starts in the name
    std::size_t length; // its length as shown
};

// Where each character of `text` starts and how long it is shown, without
// building the shown text: a name of megabytes is mostly cut away.
std::vector<Shown> shownLengths(std::string_view text) {
    std::vector<Shown> out;
    for (std::size_t at = 0, taken = 0; at < text.size(); at += taken)
        out.push_back({at, shownCharacter(text, at, true, taken).size()});
    return out;
}

} // namespace

std::string shownName(std::string_view name, std::size_t limit) {
    const std::vector<Shown> shown = shownLengths(name);
    std::size_t total = 0;
    for (const Shown& c : shown)
        total += c.length;
    const auto render = [&](std::size_t from, std::size_t to, std::string& out) {
        for (std::size_t i = from, taken = 0; i < to; ++i)
            out += shownCharacter(name, shown[i].at, true, taken);
    };
    std::string out;
    if (total <= limit) {
        render(0, shown.size(), out);
        return out;
    }
    constexpr std::string_view Ellipsis = "...";
    const std::size_t room = std::max(limit, Ellipsis.size()) - Ellipsis.size();
    const std::size_t headRoom = room / 2;
    const std::size_t tailRoom = room - headRoom;
    std::size_t head = 0, headBytes = 0;
    while (head < shown.size() && headBytes + shown[head].length <= headRoom)
        headBytes += shown[head++].length;
    std::size_t tail = shown.size(), tailBytes = 0;
    while (tail > head && tailBytes + shown[tail - 1].length <= tailRoom)
        tailBytes += shown[--tail].length;
    render(0, head, out);
    out += Ellipsis;
    render(tail, shown.size(), out);
    return out;
}

std::string shownExcerpt(std::string_view text) {
    std::string out;
    std::size_t at = 0;
    for (std::size_t taken = 0; at < text.size(); at += taken) {
        std::string c = shownCharacter(text, at, true, taken);
        if (at + taken > ShownExcerptBytes)
            break;
        out += c;
    }
    if (at < text.size())
        out += "...";
    return out;
}

std::string printable(std::string_view text) {
    std::string out;
    for (std::size_t at = 0, taken = 0; at < text.size(); at += taken)
        out += shownCharacter(text, at, false, taken);
    return out;
}

} // namespace fileio
