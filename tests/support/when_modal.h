// Answering a modal dialog from a test: the code under test opens it and
// waits in the dialog's own event loop, so the answer comes from a timer that
// looks for the dialog every few milliseconds.
//   whenModal<QMessageBox>([](QMessageBox& box) { box.accept(); });
//   mnuSave_Click(e);
#pragma once

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <functional>

// Runs `answer` once, on the first visible modal widget of type T.
template <typename T> void whenModal(std::function<void(T&)> answer) {
    auto* timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, answer] {
        // dynamic_cast rather than qobject_cast: the editor's own dialogs
        // have no Q_OBJECT of their own.
        auto* w = dynamic_cast<T*>(QApplication::activeModalWidget());
        if (w == nullptr || !w->isVisible())
            return;
        timer->stop();
        timer->deleteLater();
        answer(*w);
    });
    timer->start();
}
