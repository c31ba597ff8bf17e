// The main window's link labels and Set as Cursor, and what the Options menu
// shows of the document: thin handlers over the core's commands.
#include "app/links.h"
#include "app/ui/frm_main.h"
#include "app/ui/help_window.h"
#include "app/ui/link_label.h"
#include "app/ui/qt_convert.h"
#include "platform/qt/qt_screen.h"
#include "system/set_as_cursor.h"

#include <QAction>
#include <QFontMetrics>
#include <QPushButton>

namespace {

// The link labels' font: Arial 9.75 point, bold and underlined.
QFont linkFont() {
    QFont f("Arial");
    f.setPointSizeF(9.75);
    f.setBold(true);
    f.setUnderline(true);
    return f;
}

// Shrinks the font until the text fits the control's fixed width, so the
// layout keeps its sizes whatever font the system substitutes.
void fitFont(QWidget* w, QFont f, const QString& text, int margin) {
    // Goes down a quarter point at a time and stops at 6 point even if the text is still too wide:
    // from 9.75 that is at most 15 steps. A font sized in pixels reports a point size of -1, so it
    // skips the loop and is set unchanged.
    while (f.pointSizeF() > 6 && QFontMetrics(f).horizontalAdvance(text) + margin > w->width())
        f.setPointSizeF(f.pointSizeF() - 0.25);
    w->setFont(f);
}

// Runs on every sync, so the text and the colour are written only when they differ. The font is
// fitted only along with a new text, against the width at that moment, so the label must have its
// geometry before its first sync.
void showLink(LinkLabelWidget* w, const LinkLabel& l) {
    const QString text = QString::fromStdString(l.caption);
    if (w->text() != text) {
        w->setText(text);
        fitFont(w, linkFont(), text, 0);
    }
    w->setToolTip(QString::fromStdString(l.toolTip));
    QPalette p = w->palette();
    if (p.color(QPalette::WindowText) != toQColor(l.foreColor)) {
        p.setColor(QPalette::WindowText, toQColor(l.foreColor));
        w->setPalette(p);
    }
}

} // namespace

void FrmMain::buildLinkLabels(QWidget* client) {
    label8_ = new LinkLabelWidget(client);
    label8_->setObjectName("Label8");
    label8_->setGeometry(432, 176, 72, 16);
    label8_->setAlignment(Qt::AlignRight);
    label8_->onClick = [this] { runEditorCommand(Label8_Click); };
    // Moves arrive in a stream over the label, and each command run also syncs the window; the
    // colour test lets a label that is already red skip both.
    label8_->onMove = [this] {
        // The lambda captures nothing, so it converts to the plain function pointer that
        // runEditorCommand takes.
        if (editor_.links.Label8.foreColor != LinkRed)
            runEditorCommand([](Editor& e) { Label8_MouseMove(e.links); });
    };

    label7_ = new LinkLabelWidget(client);
    label7_->setObjectName("Label7");
    label7_->setGeometry(56, 360, 331, 16);
    label7_->onClick = [this] { runEditorCommand(Label7_Click); };
    label7_->onMove = [this] {
        if (editor_.links.Label7.foreColor != LinkRed)
            runEditorCommand([](Editor& e) { Label7_MouseMove(e.links); });
    };
    // Either label's background resets both links, and a move while both are already blue costs
    // nothing.
    for (LinkLabelWidget* l : {label7_, label8_})
        l->onBackgroundMove = [this] {
            const LinkLabels& links = editor_.links;
            if (links.Label7.foreColor != LinkBlue || links.Label8.foreColor != LinkBlue)
                runEditorCommand([](Editor& e) { frmMain_MouseMove(e.links); });
        };
}

void FrmMain::buildCommand1(QWidget* client) {
    command1_ = new QPushButton(SetAsCursorCaption, client);
    command1_->setObjectName("Command1");
    command1_->setGeometry(464, 280, 81, 25);
    // Fitted to the reset caption although the button starts with the other one, because
    // syncOptions later swaps the text without fitting again.
    fitFont(command1_, command1_->font(), ResetCursorCaption, 8);
    connect(command1_, &QPushButton::clicked, this, [this] { runEditorCommand(Command1_Click); });
}

// Uses the labels, the button and the menu item unchecked, so their build functions must have run
// first.
void FrmMain::syncOptions() {
    showLink(label7_, editor_.links.Label7);
    showLink(label8_, editor_.links.Label8);
    command1_->setText(QString::fromStdString(editor_.cursorTryOut.Command1Caption));
    mnuClearHotSpot_->setEnabled(editor_.document.CursorHotSpot.has_value());

    // The window's own pointer; controls with a pointer of their own keep it.
    const WindowPointer& p = editor_.cursorTryOut.pointer;
    // A custom pointer without an image counts as no custom pointer.
    const bool custom = p.MousePointer == PointerKind::Custom && !p.MouseIcon.empty();
    const bool shownCustom =
        shownPointer_.MousePointer == PointerKind::Custom && !shownPointer_.MouseIcon.empty();
    // Two non-custom states count as equal whatever their other fields hold. With the same image,
    // a hot spot moved from 0,0 to 5,3 still makes a new cursor.
    if (custom == shownCustom &&
        (!custom || (p.MouseIcon == shownPointer_.MouseIcon && p.hotX == shownPointer_.hotX &&
                     p.hotY == shownPointer_.hotY)))
        return;
    if (custom)
        setCursor(QCursor(QPixmap::fromImage(toQImage(p.MouseIcon, true)), p.hotX, p.hotY));
    else
        unsetCursor();
    // Recorded only once the cursor has been changed, as the next sync compares against it.
    shownPointer_ = p;
}

ScreenInfo FrmMain::primaryScreen() const {
    return primaryScreenInfo();
}

void FrmMain::openWebLink(const std::string& address) {
    openLinkAddress(this, address);
}
