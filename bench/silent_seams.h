// Seams for an editor that runs without a window: dialogs that answer OK or
// cancel at once, and a clipboard that holds nothing.
#pragma once

#include "platform/clipboard.h"
#include "platform/dialogs.h"

#include <optional>
#include <string>

struct SilentDialogs : Dialogs {
    Answer message(const Message&) override { return Answer::Ok; }
    std::optional<Colour> chooseColour(Colour) override { return std::nullopt; }
    std::optional<FileChoice> saveFile(const FileDialogRequest&) override { return std::nullopt; }
    std::optional<FileChoice> openFile(const FileDialogRequest&) override { return std::nullopt; }
    std::optional<IconSetChoice> chooseIconSet(const IconSetRequest&) override {
        return std::nullopt;
    }
    std::optional<std::string> askSize(const SizeRequest&) override { return std::nullopt; }
};

struct NoClipboard : Clipboard {
    bool hasBitmap() const override { return false; }
    std::optional<Bitmap> getBitmap() const override { return std::nullopt; }
    bool setBitmap(const Bitmap&) override { return false; }
};
