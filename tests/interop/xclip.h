// Helpers for sharing the clipboard with xclip, another program on the same
// X server.
#pragma once

#include "platform/clipboard.h"
#include "support/event_wait.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QTemporaryFile>

#include <gtest/gtest.h>

namespace xclip {

// xclip asks us for the clipboard's contents over X, so our event loop must
// run while it does: wait in short slices and handle events between them.
inline QByteArray xclipOut(const QString& target) {
    QProcess p;
    p.start("xclip", {"-selection", "clipboard", "-t", target, "-o"});
    waitForEnd(p);
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return p.readAllStandardOutput();
}

// Another program that owns the clipboard with a PNG until it is ended.
class XclipOwner {
public:
    explicit XclipOwner(const QImage& image) {
        file_.open();
        image.save(&file_, "PNG");
        file_.close();
        // -quiet keeps xclip in the foreground, so it can be ended here.
        p_.start("xclip",
                 {"-quiet", "-selection", "clipboard", "-t", "image/png", "-i", file_.fileName()});
        p_.waitForStarted();
    }
    // True once xclip holds the clipboard: we no longer own it and it offers
    // an image.
    bool tookOver(const Clipboard& cb) {
        return waitFor(
            [&] { return !QGuiApplication::clipboard()->ownsClipboard() && cb.hasBitmap(); });
    }
    ~XclipOwner() {
        p_.kill();
        p_.waitForFinished();
    }

private:
    QTemporaryFile file_;
    QProcess p_;
};

inline QImage pngImage(const QByteArray& png) {
    return QImage::fromData(png, "PNG");
}

} // namespace xclip
