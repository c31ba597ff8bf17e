// File names, and bits of what files hold, as messages and reports show
// them: a name can hold anything but '/' and NUL (an .inf's UTF-16 even a
// NUL), and printed as it is, a newline forges a line of the report and an
// escape sequence retitles or repaints the terminal.
//
// Escaped: control characters (\n, \r, \t, else \xNN, NUL as \x00), bytes
// that are not UTF-8 (\xNN), the C1 controls and the characters that turn
// the direction of text or break lines (\uNNNN), and in a name the backslash
// itself (\\), so that what is shown reads back to one name alone. Any
// other UTF-8, accents and scripts included, is shown as it is.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace fileio {

// The most bytes a name takes in a message: a longer one keeps its start
// and its end (where a path has the file's own name) around "...". A name
// in a folder or read from a file is cut at ShownNameBytes; a path the
// system was asked to open, at the longest it opens (PATH_MAX), so that a
// real path is shown whole.
inline constexpr std::size_t ShownNameBytes = 200;
inline constexpr std::size_t ShownPathBytes = 4096;

// The most bytes of a file's content shown in a message about it (a line
// that failed to parse), before it is escaped.
inline constexpr std::size_t ShownExcerptBytes = 40;

// `name` escaped and, when longer than `limit` bytes, cut in the middle.
std::string shownName(std::string_view name, std::size_t limit = ShownNameBytes);

inline std::string shownPath(std::string_view path) {
    return shownName(path, ShownPathBytes);
}

// The first ShownExcerptBytes of `text`, escaped, with "..." when cut.
std::string shownExcerpt(std::string_view text);

// A whole message made safe to print as a last step: control characters and
// bytes that are not UTF-8 escaped as above, backslashes left alone, so that
// a message already holding shown names comes out the same.
std::string printable(std::string_view text);

} // namespace fileio
