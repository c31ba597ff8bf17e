// The dialog of File > "Export Icon Set...": the kind of file (a radio button
// a kind it offers, codec/kinds/output_kinds.h: optIcon, optCursor,
// optXCursor), a check box a size (chkSize<n>), each
// chosen size previewed at its actual pixels (picSetPreview), the cursor's
// hot spot (lblHotSpot) and OK (cmdOK), enabled only with a size checked.
// Switching the kind shows that kind's sizes; changes made to the sizes of
// another kind stay while the dialog is open.
#pragma once

#include "platform/dialogs.h"

#include <QDialog>

#include <map>

class QAbstractButton;
class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;
class SetPreview;

class ExportSetDialog : public QDialog {
public:
    explicit ExportSetDialog(const IconSetRequest& request, QWidget* parent = nullptr);

    // The kind and the checked sizes, smallest first.
    IconSetChoice choice() const;

private:
    void showKind(OutputKind kind);
    void sizesChanged();

    IconSetRequest request_;
    OutputKind kind_;
    std::map<int, QCheckBox*> boxes_;
    std::map<OutputKind, QRadioButton*> kinds_;
    QLabel* hotSpot_ = nullptr;
    SetPreview* preview_ = nullptr;
    QPushButton* ok_ = nullptr;
};
