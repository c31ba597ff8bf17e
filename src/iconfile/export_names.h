// The names the export commands (Export Icon Set, Export Picture) offer and
// take. An export is no save: what it offers lies beside the document but is
// never the document itself, and a name typed without an extension gets the
// kind's, so the Open dialog's filters list the file written.
#pragma once

#include "platform/dialogs.h"

#include <optional>
#include <string>

struct Document;
struct Editor;

// The folder of the document's file with its trailing slash, when the caption
// names that file (not after New, Extract or an unsaved start); empty
// otherwise.
std::string documentFolder(const Document& d);

// Whether the last name of `path` holds a dot.
bool hasExtension(const std::string& path);

// `path` with `extension` (".ico") added when its name has none; as it is
// otherwise.
std::string withExtension(const std::string& path, const std::string& extension);

// `name` in `folder`, or `other` when that path is the document's own file.
std::string notTheDocument(const Document& d, const std::string& folder, const std::string& name,
                           const std::string& other);

// The path to write for the save dialog's answer: the chosen path with the
// extension added when it has none. When the extension was added here (the
// dialog took the name as typed) and names a file that exists, the user is
// asked before it is replaced ("<name> already exists. Do you want to replace
// it?"); nothing on No. An empty extension keeps the path as chosen.
std::optional<std::string> exportPath(Editor& e, const FileChoice& chosen,
                                      const std::string& extension, const std::string& title);

// The folder of `path` with its trailing slash; empty for a bare name.
std::string folderOf(const std::string& path);
