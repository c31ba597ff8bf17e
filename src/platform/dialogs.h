// The one seam through which the core asks the user something: message boxes,
// the colour chooser and the file dialogs. The ui layer answers with Qt's
// dialogs; tests answer from a script and check each text, title and set of
// buttons.
#pragma once

#include "platform/output_kind.h"
#include "surface/bitmap.h"
#include "surface/colour.h"

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel };
enum class MessageIcon { None, Critical, Exclamation, Question, Information };
enum class Answer { Ok, Yes, No, Cancel };

struct Message {
    // Every field but the text and title may be left out.
    Message(std::string text_ = {}, std::string title_ = {}, Buttons buttons_ = Buttons::Ok,
            MessageIcon icon_ = MessageIcon::None, std::optional<Answer> defaultButton_ = {})
        : text(std::move(text_)), title(std::move(title_)), buttons(buttons_), icon(icon_),
          defaultButton(defaultButton_) {}

    std::string text;
    std::string title;
    Buttons buttons = Buttons::Ok;
    MessageIcon icon = MessageIcon::None;
    // The button Enter presses; nothing: the toolkit's first (OK, Yes).
    std::optional<Answer> defaultButton;
    friend bool operator==(const Message&, const Message&) = default;
};

struct FileDialogRequest {
    std::string filter;   // "Name (*.ext)|*.ext|...": names and patterns in pairs
    int filterIndex = 1;  // 1-based
    std::string initDir;  // may be empty
    std::string fileName; // the name offered
    std::string title;    // the dialog's caption; empty: the toolkit's own ("Save As", "Open")
    // Added by the dialog to a name typed without any extension (no dot), so
    // that its question before replacing a file names the file written. Empty:
    // the name is taken as typed.
    std::string defaultSuffix;
};

struct FileChoice {
    std::string path;
    int filterIndex = 1;
};

// File > Export Icon Set's question: which kind of file (one of the kinds it
// offers, codec/kinds/output_kinds.h), at which sizes.
struct SetSizeOption {
    int size;
    std::string text; // the check box's, "48 x 48 (not exact)"
};

struct IconSetRequest {
    Bitmap design; // the 32 x 32 image the previews scale
    int hotSpotX = 16, hotSpotY = 16;
    std::string hotSpotNote; // shown for the two cursor kinds
    OutputKind kind = OutputKind::IconSet;
    std::vector<SetSizeOption> options;
    // The sizes checked at first for each kind offered.
    std::map<OutputKind, std::vector<int>> checked;
};

struct IconSetChoice {
    OutputKind kind = OutputKind::IconSet;
    std::vector<int> sizes; // in the order of the request's options, at least one
    friend bool operator==(const IconSetChoice&, const IconSetChoice&) = default;
};

// Add Size's question: a size picked from the choices or typed.
struct SizeRequest {
    std::vector<int> choices;
    std::string offered; // the text the field starts with
};

class Dialogs {
public:
    virtual ~Dialogs() = default;
    virtual Answer message(const Message& m) = 0;
    // The colour chooser with its custom-colour section open; nullopt on Cancel.
    virtual std::optional<Colour> chooseColour(Colour initial) = 0;
    // Save and open dialogs; nullopt on Cancel.
    virtual std::optional<FileChoice> saveFile(const FileDialogRequest& r) = 0;
    virtual std::optional<FileChoice> openFile(const FileDialogRequest& r) = 0;
    // Export Icon Set's choice of kind and sizes; nullopt on Cancel.
    virtual std::optional<IconSetChoice> chooseIconSet(const IconSetRequest& r) = 0;
    // The size as the user left it in the field, unchecked; nullopt on Cancel.
    virtual std::optional<std::string> askSize(const SizeRequest& r) = 0;
};
