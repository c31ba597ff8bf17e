/*
 * Asks for one page size in an editable list and returns the typed or chosen text unchecked.
 */
#include "app/ui/add_size_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

AddSizeDialog::AddSizeDialog(const SizeRequest& request, QWidget* parent) : QDialog(parent) {
    setObjectName("dlgAddSize");
    setWindowTitle("Add Size");
    auto* layout = new QVBoxLayout(this);
    auto* prompt = new QLabel("Size of the new page, in pixels (1 to 256):", this);
    layout->addWidget(prompt);
    size_ = new QComboBox(this);
    size_->setObjectName("cmbSize");
    size_->setEditable(true);
    // Pressing Enter on a typed size must not add it to the list.
    size_->setInsertPolicy(QComboBox::NoInsert);
    for (const int side : request.choices)
        size_->addItem(QString::number(side));
    // This follows the filling of the list, because the first item added to an empty combo box
    // becomes its current text. Selecting all of it lets the first key typed replace the offer.
    size_->setEditText(QString::fromStdString(request.offered));
    size_->lineEdit()->selectAll();
    prompt->setBuddy(size_);
    layout->addWidget(size_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

std::string AddSizeDialog::text() const {
    return size_->currentText().toStdString();
}
