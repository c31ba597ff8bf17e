/*
 * Lets the user pick a kind of file and the sizes to put in it, with a preview that follows each
 * change. The dialog works on its own copy of the request, whose checked lists remember the sizes
 * of each kind while another is shown. A toggled box leads to sizesChanged; a toggled radio button
 * first saves the boxes for the old kind, then showKind loads those of the new one. choice() reads
 * the current kind and boxes, and serves both the caller and the dialog itself.
 */
#include "app/ui/export_set_dialog.h"

#include "app/ui/qt_convert.h"
#include "codec/kinds/output_kinds.h"
#include "codec/scale/set_scaling.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>

// Every chosen size at its actual pixels, side by side and bottom-aligned,
// transparent pixels in the editor's light grey.
class SetPreview : public QWidget {
public:
    explicit SetPreview(Bitmap design, QWidget* parent = nullptr)
        : QWidget(parent), design_(std::move(design)) {}

    // A cursor's hot spot keeps its row and column, as in the file written.
    void showSizes(const std::vector<int>& sizes, std::optional<HotSpot> hotSpot) {
        images_.clear();
        for (const int size : sizes) {
            // Each size is scaled from the design itself, never from another scaled picture, so no
            // losses add up.
            const MaskedPicture scaled = scaledDesign(design_, size, hotSpot);
            Bitmap shown = scaled.colours;
            for (int y = 0; y < size; ++y)
                for (int x = 0; x < size; ++x)
                    if (scaled.transparent(x, y))
                        shown.at(x, y) = TransparentColor;
            images_.push_back(toQImage(shown));
        }
        // One gap comes before the first picture and one after each: sizes 16 and 32 give 8 + 24 +
        // 40 = 72. paintEvent steps along in the same way, so the two must change together.
        int width = Gap;
        for (const QImage& image : images_)
            width += image.width() + Gap;
        // The height is fixed for the largest size, so the row of pictures keeps its base line
        // whichever sizes are checked.
        setFixedSize(width, LargestSetSize + 2 * Gap);
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        int x = Gap;
        for (const QImage& image : images_) {
            p.drawImage(QRect(x, height() - Gap - image.height(), image.width(), image.height()),
                        image);
            x += image.width() + Gap;
        }
    }

private:
    static constexpr int Gap = 8;
    Bitmap design_;
    std::vector<QImage> images_;
};

ExportSetDialog::ExportSetDialog(const IconSetRequest& request, QWidget* parent)
    : QDialog(parent), request_(request), kind_(request.kind) {
    setObjectName("frmExportSet");
    setWindowTitle("Export Icon Set");

    auto* kinds = new QGroupBox("Kind of file", this);
    auto* kindLayout = new QVBoxLayout(kinds);
    auto* kindGroup = new QButtonGroup(this);
    const std::vector<OutputKind> offered = exportSetKinds();
    for (std::size_t k = 0; k < offered.size(); ++k) {
        const OutputKind kind = offered[k];
        // The offer is dereferenced unchecked: each kind that exportSetKinds lists must have one.
        const ExportSetOffer& offer = *outputKind(kind).exportSet;
        auto* radio = new QRadioButton(offer.choiceText, kinds);
        radio->setObjectName(offer.choiceName);
        // The button's id is its index in `offered`; the handler at the end turns it back into a
        // kind through its own copy of the list.
        kindGroup->addButton(radio, static_cast<int>(k));
        kindLayout->addWidget(radio);
        kinds_[kind] = radio;
    }
    // The requested kind must be among those offered, or there is no button here to check. The
    // group's signal is not connected yet, so this does not save the still missing boxes as a
    // choice.
    kinds_[kind_]->setChecked(true);
    hotSpot_ = new QLabel(QString::fromStdString(request_.hotSpotNote), kinds);
    hotSpot_->setObjectName("lblHotSpot");
    hotSpot_->setWordWrap(true);
    kindLayout->addWidget(hotSpot_);
    kindLayout->addStretch();

    auto* sizes = new QGroupBox("Sizes", this);
    auto* sizeLayout = new QGridLayout(sizes);
    // Half the options, rounded up, filled column by column: 7 options make 4 rows, with 0 to 3 in
    // the first column and 4 to 6 in the second. With no options rows is 0, but the loop that
    // divides by it does not run.
    const int rows = static_cast<int>((request_.options.size() + 1) / 2);
    for (std::size_t i = 0; i < request_.options.size(); ++i) {
        const SetSizeOption& option = request_.options[i];
        auto* box = new QCheckBox(QString::fromStdString(option.text), sizes);
        box->setObjectName(QString("chkSize%1").arg(option.size));
        sizeLayout->addWidget(box, static_cast<int>(i) % rows, static_cast<int>(i) / rows);
        boxes_[option.size] = box;
        connect(box, &QCheckBox::toggled, this, [this] { sizesChanged(); });
    }

    // Made without a parent, as the scroll area takes ownership in setWidget.
    preview_ = new SetPreview(request_.design);
    preview_->setObjectName("picSetPreview");
    auto* scroll = new QScrollArea(this);
    scroll->setWidget(preview_);
    scroll->setMinimumSize(560, LargestSetSize + 40);
    scroll->setWidgetResizable(false);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    ok_ = buttons->button(QDialogButtonBox::Ok);
    ok_->setObjectName("cmdOK");
    buttons->button(QDialogButtonBox::Cancel)->setObjectName("cmdCancel");
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* top = new QHBoxLayout;
    top->addWidget(kinds);
    top->addWidget(sizes);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(scroll);
    layout->addWidget(buttons);

    // Called only now because it uses the boxes, the hot spot label, the preview and the OK
    // button.
    showKind(kind_);
    // A switch reports twice, once for the button going off and once for the one going on; only
    // the second counts. At that moment kind_ and the boxes still belong to the old kind, so they
    // are saved before showKind replaces them. The other way round, the old kind's changes would
    // be lost.
    connect(kindGroup, &QButtonGroup::idToggled, this, [this, offered](int id, bool on) {
        if (!on)
            return;
        request_.checked[kind_] = choice().sizes;
        showKind(offered[static_cast<std::size_t>(id)]);
    });
}

void ExportSetDialog::showKind(OutputKind kind) {
    kind_ = kind;
    const std::vector<int>& checked = request_.checked[kind];
    for (const auto& [size, box] : boxes_) {
        // Without the blocker each box that changes would rescale the whole preview, with a
        // mixture of two kinds' sizes. The single sizesChanged below does it once.
        const QSignalBlocker quiet(box);
        box->setChecked(std::find(checked.begin(), checked.end(), size) != checked.end());
    }
    hotSpot_->setVisible(outputKind(kind).hotSpot);
    sizesChanged();
}

void ExportSetDialog::sizesChanged() {
    const std::vector<int> sizes = choice().sizes;
    ok_->setEnabled(!sizes.empty());
    const std::optional<HotSpot> hotSpot =
        outputKind(kind_).hotSpot ? std::optional(HotSpot{request_.hotSpotX, request_.hotSpotY})
                                  : std::nullopt;
    preview_->showSizes(sizes, hotSpot);
}

IconSetChoice ExportSetDialog::choice() const {
    IconSetChoice c;
    c.kind = kind_;
    // The map is ordered by size, which is what makes the result run from smallest to largest.
    for (const auto& [size, box] : boxes_)
        if (box->isChecked())
            c.sizes.push_back(size);
    return c;
}
