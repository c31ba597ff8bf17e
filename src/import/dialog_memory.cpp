/*
 * Carries a dialog's folder and filter index from one use to the next through a pair of settings:
 * ChooseFileToOpen has rememberedRequest read them before the dialog opens and rememberChoice
 * write them once a file is chosen.
 */
#include "import/dialog_memory.h"

#include "app/editor.h"
#include "iconfile/save_as.h"
#include "platform/settings.h"

#include <charconv>

FileDialogRequest rememberedRequest(const DialogKeys& keys, const std::string& filter) {
    FileDialogRequest request;
    request.filter = filter;
    request.filterIndex = 0;
    const std::string dir = GetSetting(keys.dir);
    const std::string index = GetSetting(keys.index);
    if (dir.empty() || index.empty())
        return request;
    // A stored index that is no number counts as missing rather than
    // blocking the command for good.
    int value = 0;
    const auto [end, ec] = std::from_chars(index.data(), index.data() + index.size(), value);
    // from_chars stops at the first character that is no digit, so "3x" yields 3 without an error;
    // comparing end with the string's end rejects it.
    if (ec != std::errc() || end != index.data() + index.size())
        return request;
    request.filterIndex = value;
    request.initDir = dir;
    return request;
}

void rememberChoice(const DialogKeys& keys, const FileChoice& choice) {
    const std::size_t slash = choice.path.rfind('/');
    // The slash stays in: "/a/b.ico" stores "/a/".
    SaveSetting(keys.dir, slash == std::string::npos ? "" : choice.path.substr(0, slash + 1));
    SaveSetting(keys.index, std::to_string(choice.filterIndex));
}

std::optional<FileChoice> ChooseFileToOpen(Editor& e, const DialogKeys& keys,
                                           const std::string& filter) {
    if (!PromptSaveChanges(e))
        return std::nullopt;
    std::optional<FileChoice> choice = e.dialogs.openFile(rememberedRequest(keys, filter));
    // A cancelled dialog leaves the remembered pair as it was.
    if (choice)
        rememberChoice(keys, *choice);
    return choice;
}
