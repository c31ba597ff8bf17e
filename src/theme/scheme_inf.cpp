/*
 * Turns the bytes of a Windows .inf into one file name a cursor role. infText() gives a byte
 * string without its byte-order mark, and readSchemeInf() cuts that text into lines and the lines
 * into fields. It gathers the whole [Strings] table before it expands any %key% and picks out the
 * HKCU lines that set cursors. The first full scheme line wins; single role values count only when
 * there is none. Lines that do not fit are passed over, not reported.
 */
#include "theme/scheme_inf.h"

#include <cctype>
#include <map>
#include <vector>

namespace {

std::string lower(std::string_view s) {
    std::string out(s);
    // tolower takes the value of an unsigned char or EOF, so bytes from 0x80 up need the cast: as
    // a negative char they would be undefined behaviour.
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::string_view trim(std::string_view s) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f'; };
    while (!s.empty() && blank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && blank(s.back()))
        s.remove_suffix(1);
    return s;
}

// The lead byte's high bits tell the length and each later byte carries six bits: U+00E9 gives
// 0xC0 | 3 and 0x80 | 0x29, the bytes C3 A9.
void appendUtf8(std::string& out, std::uint32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

std::string fromUtf16(ByteView bytes, bool bigEndian) {
    std::string out;
    const auto unit = [&](std::size_t i) -> std::uint32_t {
        return bigEndian ? (bytes[i] << 8 | bytes[i + 1]) : (bytes[i + 1] << 8 | bytes[i]);
    };
    // Starts past the two bytes of the byte-order mark; an odd last byte has no partner and is
    // dropped.
    for (std::size_t i = 2; i + 1 < bytes.size(); i += 2) {
        std::uint32_t c = unit(i);
        if (c >= 0xD800 && c < 0xDC00 && i + 3 < bytes.size()) {
            const std::uint32_t low = unit(i + 2);
            if (low >= 0xDC00 && low < 0xE000) {
                // Each half of a surrogate pair carries ten bits: D83D DE00 gives 0x10000 + (0x3D
                // << 10) + 0x200 = 0x1F600. The extra step keeps the low half from being read
                // again.
                c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
                i += 2;
            }
        }
        appendUtf8(out, c);
    }
    return out;
}

// One line's fields, split at commas outside quotes; quotes removed and ""
// made a quote. A ';' outside quotes ends the line.
struct Line {
    std::vector<std::string> fields;
    std::string raw; // the line without its comment, for [Strings]' key = value
};

Line splitLine(std::string_view text) {
    Line line;
    std::string field;
    bool quoted = false;
    std::size_t end = text.size();
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"') {
            if (quoted && i + 1 < text.size() && text[i + 1] == '"') {
                field += '"';
                ++i;
            } else {
                quoted = !quoted;
            }
        } else if (!quoted && c == ';') {
            end = i;
            break;
        } else if (!quoted && c == ',') {
            line.fields.emplace_back(trim(field));
            field.clear();
        } else {
            field += c;
        }
    }
    // No comma follows the last field, so it is added here; even an empty line yields one empty
    // field.
    line.fields.emplace_back(trim(field));
    line.raw = std::string(trim(text.substr(0, end)));
    return line;
}

// Splitting and rejoining drops the quotes but keeps the commas: `"a,b", c` has the fields `a,b`
// and `c` and gives `a,b,c`, without the blank beside the unquoted comma.
std::string unquoted(std::string_view s) {
    const Line l = splitLine(s);
    std::string out;
    for (std::size_t i = 0; i < l.fields.size(); ++i)
        out += (i ? "," : "") + l.fields[i];
    return out;
}

std::vector<std::string_view> linesOf(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    // Runs one past the end so that a last line without a line break is still added. The views
    // point into `text`, which must outlive them.
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == '\n' || text[i] == '\r') {
            lines.push_back(text.substr(start, i - start));
            if (i + 1 < text.size() && text[i] == '\r' && text[i + 1] == '\n')
                ++i;
            start = i + 1;
        }
    }
    return lines;
}

// %key% replaced from [Strings]; %% is a percent sign; an unknown key (such
// as the folder number %10%) stays.
std::string expand(std::string_view s, const std::map<std::string, std::string>& strings) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        // In `%10%\a.cur` the key is 10; when it is unknown, `%10%` is copied whole. A '%' with no
        // partner is copied alone, and text put in for a key is not expanded again.
        const std::size_t close = s[i] == '%' ? s.find('%', i + 1) : std::string_view::npos;
        if (close == std::string_view::npos) {
            out += s[i];
            continue;
        }
        const std::string_view key = s.substr(i + 1, close - i - 1);
        if (key.empty()) {
            out += '%';
        } else if (auto it = strings.find(lower(key)); it != strings.end()) {
            out += it->second;
        } else {
            out += s.substr(i, close - i + 1);
        }
        i = close;
    }
    return out;
}

std::string lastPart(std::string_view path) {
    path = trim(path);
    const std::size_t slash = path.find_last_of("\\/");
    if (slash != std::string_view::npos)
        path.remove_prefix(slash + 1);
    return std::string(trim(path));
}

} // namespace

std::string infText(ByteView bytes) {
    if (bytes.size() >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE)
        return fromUtf16(bytes, false);
    if (bytes.size() >= 2 && bytes[0] == 0xFE && bytes[1] == 0xFF)
        return fromUtf16(bytes, true);
    std::size_t skip = 0;
    if (bytes.size() >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF)
        skip = 3;
    return std::string(bytes.begin() + static_cast<std::ptrdiff_t>(skip), bytes.end());
}

std::optional<SchemeFiles> readSchemeInf(std::string_view text) {
    // Two passes: [Strings] may come after the lines that use it.
    std::map<std::string, std::string> strings;
    std::vector<Line> lines;
    std::string section;
    for (std::string_view raw : linesOf(text)) {
        Line line = splitLine(raw);
        if (line.raw.empty())
            continue;
        if (line.raw.front() == '[') {
            const std::size_t close = line.raw.find(']');
            // Without a ']' `close` is npos, and substr takes the rest of the line as the name.
            section = lower(trim(std::string_view(line.raw).substr(1, close - 1)));
            continue;
        }
        if (section == "strings") {
            const std::size_t eq = line.raw.find('=');
            if (eq != std::string::npos)
                strings[lower(unquoted(trim(std::string_view(line.raw).substr(0, eq))))] =
                    unquoted(trim(std::string_view(line.raw).substr(eq + 1)));
            continue;
        }
        lines.push_back(std::move(line));
    }

    std::optional<SchemeFiles> scheme;
    SchemeFiles values; // from the single role values, when there is no scheme value
    bool anyValue = false;
    for (const Line& line : lines) {
        const std::vector<std::string>& f = line.fields;
        // A line needs five fields: root, key, value name, flags and value. Its section is not
        // looked at, so it counts anywhere outside [Strings].
        if (f.size() < 5 || lower(f[0]) != "hkcu")
            continue;
        const std::string key = lower(expand(f[1], strings));
        // A value holding commas may have come unquoted: what follows the
        // flags is all of it.
        std::string value = f[4];
        for (std::size_t i = 5; i < f.size(); ++i)
            value += "," + f[i];
        value = expand(value, strings);
        if (key == "control panel\\cursors\\schemes" && !scheme) {
            SchemeFiles s;
            s.schemeName = expand(f[2], strings);
            std::size_t role = 0, start = 0;
            // The value is already expanded, so commas from a [Strings] entry part roles too.
            // `x\a.cur,,y\b.cur` gives Arrow a.cur, leaves Help empty and gives AppStarting b.cur;
            // paths past RoleCount are ignored.
            for (std::size_t i = 0; i <= value.size() && role < RoleCount; ++i) {
                if (i == value.size() || value[i] == ',') {
                    s.files[role++] = lastPart(std::string_view(value).substr(start, i - start));
                    start = i + 1;
                }
            }
            scheme = std::move(s);
        } else if (key == "control panel\\cursors") {
            if (const std::optional<Role> r = roleForWindowsName(expand(f[2], strings))) {
                // Role follows the registry's order, so its number is the same index the scheme
                // branch counts up to.
                values.files[static_cast<std::size_t>(*r)] = lastPart(value);
                anyValue = true;
            }
        }
    }
    if (scheme)
        return scheme;
    if (anyValue)
        return values;
    return std::nullopt;
}
