/*
 * Keeps the recent files as one line of text in the settings store and acts on a choice from their
 * menu. Remembering or forgetting a path loads the list, changes a copy with withRecentFile or
 * withoutRecentFile and stores it again. Paths are compared through recentFilePath, and escaping
 * keeps the separator out of the stored paths.
 */
#include "import/recent_files.h"

#include "app/editor.h"
#include "import/open.h"
#include "platform/settings.h"

#include <algorithm>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

constexpr char Separator = '|';
constexpr char Escape = '%';

// The escape character is itself escaped, so that a path holding "%41" comes back as written and
// not as "A".
bool keptAsIs(unsigned char c) {
    return c >= 0x20 && c < 0x7F && c != Separator && c != Escape;
}

int hexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

std::string escaped(const std::string& path) {
    static constexpr char Digits[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : path) {
        // Where char is signed, a byte past 0x7F would be negative and give a negative index into
        // Digits. As unsigned, 0xC3 becomes "%C3".
        const auto byte = static_cast<unsigned char>(c);
        if (keptAsIs(byte)) {
            out += c;
        } else {
            out += Escape;
            out += Digits[byte >> 4];
            out += Digits[byte & 0xF];
        }
    }
    return out;
}

// A '%' without two hex digits after it is taken as itself.
std::string unescaped(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Both digits must lie inside the text, so a trailing "%4" is copied as it stands. "%7C"
        // gives 7 * 16 + 12 = 124, the '|'.
        if (text[i] == Escape && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 &&
            hexValue(text[i + 2]) >= 0) {
            out += static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

void store(const RecentFiles& list) {
    SaveSetting(RecentFilesKey, encodeRecentFiles(list));
}

} // namespace

std::string recentFilePath(const std::string& path) {
    if (path.empty())
        return path;
    std::error_code failed;
    const fs::path whole = fs::absolute(path, failed);
    // When no absolute form can be had, the path as given is normalised instead. "/a/./b/../c"
    // becomes "/a/c" without a look at the disk.
    return (failed ? fs::path(path) : whole).lexically_normal().string();
}

RecentFiles withRecentFile(RecentFiles list, const std::string& path) {
    const std::string kept = recentFilePath(path);
    if (kept.empty())
        return list;
    // Taking the old entry out first moves a known path to the front without a repeat. A new path
    // on a full list makes nine entries, and the cut drops the last, the oldest.
    list = withoutRecentFile(std::move(list), kept);
    list.insert(list.begin(), kept);
    if (list.size() > MaxRecentFiles)
        list.resize(MaxRecentFiles);
    return list;
}

RecentFiles withoutRecentFile(RecentFiles list, const std::string& path) {
    const std::string gone = recentFilePath(path);
    // Entries are normalised again here because decoding keeps them as the stored text spells
    // them.
    std::erase_if(list, [&](const std::string& p) { return recentFilePath(p) == gone; });
    return list;
}

std::string encodeRecentFiles(const RecentFiles& list) {
    std::string text;
    for (const std::string& path : list) {
        if (!text.empty())
            text += Separator;
        text += escaped(path);
    }
    return text;
}

RecentFiles decodeRecentFiles(const std::string& text) {
    RecentFiles list;
    std::size_t start = 0;
    // Equality lets an empty last piece through, as after a trailing '|'; it is then dropped, and
    // start passes the end. Empty text takes one such round and gives an empty list.
    while (start <= text.size() && list.size() < MaxRecentFiles) {
        std::size_t end = text.find(Separator, start);
        if (end == std::string::npos)
            end = text.size();
        // Splitting comes before unescaping, so a "%7C" inside a path does not cut it in two.
        const std::string path = unescaped(text.substr(start, end - start));
        if (!path.empty() && std::find(list.begin(), list.end(), path) == list.end())
            list.push_back(path);
        start = end + 1;
    }
    return list;
}

RecentFiles LoadRecentFiles() {
    return decodeRecentFiles(GetSetting(RecentFilesKey));
}

void RememberRecentFile(const std::string& path) {
    store(withRecentFile(LoadRecentFiles(), path));
}

void ForgetRecentFile(const std::string& path) {
    store(withoutRecentFile(LoadRecentFiles(), path));
}

std::string recentFileLabel(std::size_t index, const std::string& path) {
    // The single '&' marks the digit as the menu's access key, so one in the path must be doubled:
    // "/a&b" at index 0 reads "&1 /a&&b". Bytes past ASCII pass unchanged, which keeps UTF-8 names
    // whole.
    std::string label = "&" + std::to_string(index + 1) + " ";
    for (const char c : path) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '&')
            label += "&&";
        else if (byte < 0x20 || byte == 0x7F)
            label += '?';
        else
            label += c;
    }
    return label;
}

void mnuRecentFile_Click(Editor& e, const std::string& path) {
    // Only a file that is surely gone leaves the list: one behind a folder
    // that cannot be read now may be back later, and Open says what is wrong.
    std::error_code unknown;
    // exists leaves unknown clear for a file that is missing and sets it when the check itself
    // fails.
    if (!fs::exists(fs::path(path), unknown) && !unknown) {
        ForgetRecentFile(path);
        const KilnError gone{error_code::FileNotFound, "File not found: " + path};
        e.dialogs.message({gone.message() + "\n\nIt is taken off the list of recent files.",
                           app::Title, Buttons::Ok, MessageIcon::Exclamation});
        return;
    }
    OpenFileByName(e, path);
}
