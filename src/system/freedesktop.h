// The freedesktop form of the file associations, per user: a desktop entry
// "pixelkiln.desktop" in $XDG_DATA_HOME/applications that opens a file with
// "<program> /open <path>", the desktop database of that folder refreshed, and
// the entry made the default for the type in $XDG_CONFIG_HOME/mimeapps.list.
// Running it again leaves the same files.
#pragma once

#include "platform/error.h"
#include "system/registry.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

constexpr const char* DesktopFileId = "pixelkiln.desktop";

// The shared-mime-info names of .ico and .cur.
const char* mimeTypeOf(FileKind kind);

struct XdgFolders {
    std::string dataHome;   // $XDG_DATA_HOME, else ~/.local/share
    std::string configHome; // $XDG_CONFIG_HOME, else ~/.config
    // From the environment; a relative value counts as unset, as the base
    // directory rules say.
    static XdgFolders fromEnvironment();
};

// Runs a helper program to its end. An error when it cannot be started or
// does not end with status 0.
using RunProgram = std::function<std::optional<KilnError>(const std::string& program,
                                                          const std::vector<std::string>& args)>;
// The real one (QProcess, found on PATH, 30 seconds at most).
std::optional<KilnError> runProgram(const std::string& program,
                                    const std::vector<std::string>& args);

// The Exec value: the program's absolute path, quoted and escaped only where
// the desktop entry rules need it, then " /open %f".
std::string desktopExec(const std::string& programPath);
// The whole entry, listing `mimeTypes` in MimeType.
std::string desktopEntry(const std::string& programPath, const std::vector<std::string>& mimeTypes);
// The MimeType list of an existing entry's text.
std::vector<std::string> entryMimeTypes(const std::string& entryText);
// mimeapps.list with `mimeType`'s default set to `desktopId` under
// [Default Applications]; every other line stays as it was.
std::string withDefaultApplication(const std::string& mimeapps, const std::string& mimeType,
                                   const std::string& desktopId);

// Registers the program at `programPath` (absolute) for `kind`: the entry
// keeps the types registered before and adds this one.
std::optional<KilnError> registerWithFreedesktop(FileKind kind, const XdgFolders& folders,
                                                 const std::string& programPath,
                                                 const RunProgram& run = runProgram);
