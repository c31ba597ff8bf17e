// Qt's message box behind the Dialogs seam: the buttons answer as labelled,
// and a question dismissed with Escape or the close box answers Cancel, also
// when it has no Cancel button of its own.
#include "platform/qt/qt_dialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace {

// Runs `act` on the next message box to show, and notes what it showed.
struct BoxSeen {
    QString title, text;
    QList<QMessageBox::StandardButton> buttons;
};

void whenBoxShows(BoxSeen& seen, std::function<void(QMessageBox&)> act) {
    auto* timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, &seen, act] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr || !box->isVisible())
            return;
        timer->stop();
        timer->deleteLater();
        seen.title = box->windowTitle();
        seen.text = box->text();
        for (QAbstractButton* b : box->buttons())
            seen.buttons << box->standardButton(b);
        act(*box);
    });
    timer->start();
}

TEST(Question, EscapeAndTheCloseBoxDismissAYesNoQuestion) {
    const Message question{"Save Current Edited Icon?", "Save As", Buttons::YesNo};
    const struct {
        const char* name;
        std::function<void(QMessageBox&)> act;
        Answer answer;
    } rows[] = {
        {"Yes", [](QMessageBox& b) { b.button(QMessageBox::Yes)->click(); }, Answer::Yes},
        {"No", [](QMessageBox& b) { b.button(QMessageBox::No)->click(); }, Answer::No},
        {"Escape", [](QMessageBox& b) { QTest::keyClick(&b, Qt::Key_Escape); }, Answer::Cancel},
        {"the close box", [](QMessageBox& b) { b.close(); }, Answer::Cancel},
    };
    for (const auto& r : rows) {
        QtDialogs dialogs;
        BoxSeen seen;
        whenBoxShows(seen, r.act);
        EXPECT_EQ(dialogs.message(question), r.answer) << r.name;
        EXPECT_EQ(seen.title, "Save As") << r.name;
        EXPECT_EQ(seen.text, "Save Current Edited Icon?") << r.name;
        EXPECT_EQ(seen.buttons.size(), 2) << r.name;
        EXPECT_TRUE(seen.buttons.contains(QMessageBox::Yes)) << r.name;
        EXPECT_TRUE(seen.buttons.contains(QMessageBox::No)) << r.name;
    }
}

TEST(Question, EscapeOnAMessageIsItsOk) {
    QtDialogs dialogs;
    BoxSeen seen;
    whenBoxShows(seen, [](QMessageBox& b) { QTest::keyClick(&b, Qt::Key_Escape); });
    EXPECT_EQ(dialogs.message({"Error # 53 - File not found: x", "Pixelkiln", Buttons::Ok}),
              Answer::Ok);
}

// Enter presses the default button: OK where none is asked for, Cancel
// where the question before a one-image save asks for it.
TEST(Question, EnterPressesTheDefaultButton) {
    const struct {
        std::optional<Answer> defaultButton;
        Answer answer;
    } rows[] = {{std::nullopt, Answer::Ok}, {Answer::Cancel, Answer::Cancel}};
    for (const auto& r : rows) {
        QtDialogs dialogs;
        BoxSeen seen;
        whenBoxShows(seen, [](QMessageBox& b) { QTest::keyClick(&b, Qt::Key_Return); });
        EXPECT_EQ(dialogs.message({"Drop the pages?", "Save", Buttons::OkCancel,
                                   MessageIcon::Exclamation, r.defaultButton}),
                  r.answer);
    }
}

} // namespace
