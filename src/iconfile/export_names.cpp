/*
 * Works out file names and folders for the export commands by plain string handling on '/' and
 * '.'. Only exportPath looks at the disk and may ask the user something.
 */
#include "iconfile/export_names.h"

#include "app/editor.h"

#include <filesystem>

std::string documentFolder(const Document& d) {
    if (d.CurrentFile.empty() || d.Caption != captionFor(d.CurrentFile))
        return {};
    return folderOf(d.CurrentFile);
}

bool hasExtension(const std::string& path) {
    // The search for a dot starts after the last slash, so "/a.b/icon" has no extension, while
    // ".icon" counts as having one.
    const std::size_t slash = path.rfind('/');
    return path.find('.', slash == std::string::npos ? 0 : slash + 1) != std::string::npos;
}

std::string withExtension(const std::string& path, const std::string& extension) {
    return hasExtension(path) ? path : path + extension;
}

std::string notTheDocument(const Document& d, const std::string& folder, const std::string& name,
                           const std::string& other) {
    // Compared as plain text, so `folder` must carry its trailing slash, as folderOf leaves it:
    // "/a/" + "x.png" matches "/a/x.png".
    return !d.CurrentFile.empty() && folder + name == d.CurrentFile ? other : name;
}

std::optional<std::string> exportPath(Editor& e, const FileChoice& chosen,
                                      const std::string& extension, const std::string& title) {
    const std::string path = withExtension(chosen.path, extension);
    std::error_code ignored;
    // An unchanged path is returned without a question; only a name altered here is checked. The
    // error_code form gives false on a failed lookup instead of throwing.
    if (path == chosen.path || !std::filesystem::exists(path, ignored))
        return path;
    const std::string name = std::filesystem::path(path).filename().string();
    const Message replace{name + " already exists.\nDo you want to replace it?", title,
                          Buttons::YesNo, MessageIcon::Exclamation};
    if (e.dialogs.message(replace) != Answer::Yes)
        return std::nullopt;
    return path;
}

std::string folderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}
