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
    std::optional<IconSetChoice> chooseIconSet(const IconSetRequest& r) override;
    std::optional<std::string> askSize(const SizeRequest& r) override;

private:
    std::optional<FileChoice> fileDialog(const FileDialogRequest& r, bool save);
    QWidget* parent_ = nullptr;
    // Like one common dialog control shared by every command: a request
    // without a folder or filter index keeps the ones it was last given.
    int lastFilterIndex_ = 1;
    std::string lastDir_;
};

// "Name (*.a)|*.a|Other (*.b)|*.b" as Qt's name filters: {"Name (*.a)", "Other (*.b)"}.
#include <QStringList>
QStringList toQtFilters(const std::string& filter);
