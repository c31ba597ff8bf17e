// The one seam through which the core asks the user something: message boxes,
// the colour chooser and the file dialogs. The ui layer answers with Qt's
// dialogs; tests answer from a script and check each text, title and set of
// buttons.
#pragma once

#include "surface/colour.h"

#include <optional>
#include <string>

enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel };
enum class MessageIcon { None, Critical, Exclamation, Question, Information };
enum class Answer { Ok, Yes, No, Cancel };

struct Message {
    std::string text;
    std::string title;
    Buttons buttons = Buttons::Ok;
    MessageIcon icon = MessageIcon::None;
    friend bool operator==(const Message&, const Message&) = default;
};

struct FileDialogRequest {
    std::string filter;   // "Name (*.ext)|*.ext|...": names and patterns in pairs
    int filterIndex = 1;  // 1-based
    std::string initDir;  // may be empty
    std::string fileName; // the name offered
};

struct FileChoice {
    std::string path;
    int filterIndex = 1;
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
};
