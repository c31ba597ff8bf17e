// File > Recent Files: the last files opened or saved, most recent first, each
// once, at most MaxRecentFiles, kept in the settings store under
// RecentFilesKey so that the list outlives the program.
//
// A path is kept absolute and lexically normal ("." and ".." taken out, links
// left as they are), and two names of one file in that form are one entry. A
// path may hold any byte but NUL, so the stored text escapes each path
// (%XX for '%', '|', control characters and bytes past ASCII) and separates
// them with '|'.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

struct Editor;

inline constexpr std::size_t MaxRecentFiles = 8;
inline constexpr const char* RecentFilesKey = "RecentFiles";

using RecentFiles = std::vector<std::string>;

// The form a path is kept and compared in: absolute (from the current
// folder) and lexically normal.
std::string recentFilePath(const std::string& path);

// The list with `path` first and no other entry for it, cut to
// MaxRecentFiles.
RecentFiles withRecentFile(RecentFiles list, const std::string& path);
// The list without `path`.
RecentFiles withoutRecentFile(RecentFiles list, const std::string& path);

// The stored text and back. Decoding keeps the list's rules whatever the text
// holds: empty entries, repeats and entries past MaxRecentFiles are dropped.
std::string encodeRecentFiles(const RecentFiles& list);
RecentFiles decodeRecentFiles(const std::string& text);

// The list in the settings store, read afresh each time, so that editors
// running side by side add to one list.
RecentFiles LoadRecentFiles();
void RememberRecentFile(const std::string& path);
void ForgetRecentFile(const std::string& path);

// The menu entry of the list's `index`-th path (from 0): "&1 " and the path,
// its '&' doubled and its control characters shown as '?'.
std::string recentFileLabel(std::size_t index, const std::string& path);

// Choosing an entry: a file that is gone is taken off the list, with a
// message naming it ("Error # 53 - File not found: <path>"); any other is
// opened as a file dropped on the window is (OpenFileByName), the
// unsaved-changes question first.
void mnuRecentFile_Click(Editor& e, const std::string& path);
