// The Dialogs seam answered by Qt's own dialogs.
#pragma once

#include "platform/dialogs.h"

class QWidget;

class QtDialogs : public Dialogs {
public:
    // Dialogs are parented to `parent` once it is set.
    void setParent(QWidget* parent) { parent_ = parent; }

    Answer message(const Message& m) override;
    std::optional<Colour> chooseColour(Colour initial) override;
    std::optional<FileChoice> saveFile(const FileDialogRequest& r) override;
    std::optional<FileChoice> openFile(const FileDialogRequest& r) override;

private:
    std::optional<FileChoice> fileDialog(const FileDialogRequest& r, bool save);
    QWidget* parent_ = nullptr;
};

// "Name (*.a)|*.a|Other (*.b)|*.b" as Qt's name filters: {"Name (*.a)", "Other (*.b)"}.
#include <QStringList>
QStringList toQtFilters(const std::string& filter);
