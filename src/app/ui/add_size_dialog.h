// Edit > Add Size...'s question: the usual sizes in an editable list, where
// any other may be typed. The dialog hands back the text as it stands; the
// command checks it (app/page_menu.h), so that a refused size is explained.
#pragma once

#include "platform/dialogs.h"

#include <QDialog>

class QComboBox;

class AddSizeDialog : public QDialog {
    Q_OBJECT
public:
    AddSizeDialog(const SizeRequest& request, QWidget* parent);
    std::string text() const;

private:
    QComboBox* size_;
};
