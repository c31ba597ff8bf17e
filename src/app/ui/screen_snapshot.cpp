/*
 * Takes a picture of one screen, by the desktop portal on Wayland and by Qt's own grab elsewhere.
 * snapshotScreen chooses the way; portalScreenshot sends the request, waits in a local event loop
 * for the answer signal and loads the file it names, and screenPartOf cuts the wanted screen out
 * of that picture. Each failure returns no image and puts the reason in `error`.
 */
#include "app/ui/screen_snapshot.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCall>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QEventLoop>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <QUrl>
#include <QUuid>
#include <QVariantMap>

namespace {

const QString PortalService = "org.freedesktop.portal.Desktop";
const QString PortalPath = "/org/freedesktop/portal/desktop";
const QString ScreenshotInterface = "org.freedesktop.portal.Screenshot";
const QString RequestInterface = "org.freedesktop.portal.Request";

// Receives the Request's Response signal and ends the wait.
class PortalAnswer : public QObject {
    Q_OBJECT
public:
    explicit PortalAnswer(QEventLoop& loop) : loop_(loop) {}
    bool arrived = false;
    // The portal's codes are 0 for success, 1 for cancelled by the user and 2 for ended in some
    // other way; starting at 2 means that nothing counts as success before an answer.
    uint response = 2;
    QVariantMap results;

public slots:
    void Response(uint r, const QVariantMap& res) {
        arrived = true;
        response = r;
        results = res;
        loop_.quit();
    }

private:
    // Held by reference, so the loop has to outlive this object; portalScreenshot declares it
    // first.
    QEventLoop& loop_;
};

std::string noPortal(const QString& why) {
    return "screen capture on this desktop needs the screenshot portal "
           "(org.freedesktop.portal.Screenshot), and none answered (" +
           why.toStdString() + ")";
}

} // namespace

std::optional<QImage> portalScreenshot(const QDBusConnection& bus, std::string& error,
                                       std::chrono::milliseconds timeout) {
    if (!bus.isConnected()) {
        error = noPortal("there is no session bus");
        return std::nullopt;
    }
    // The Request object's path is known before the call, so the answer
    // cannot arrive before we listen for it.
    const QString token = "pixelkiln" + QUuid::createUuid().toString(QUuid::Id128);
    // The portal builds the path from the caller's unique name without its colon and with dots as
    // underscores: ":1.42" becomes "1_42". The random token keeps requests from the same
    // connection apart.
    QString sender = bus.baseService().mid(1);
    sender.replace('.', '_');
    const QString requestPath = PortalPath + "/request/" + sender + "/" + token;

    QEventLoop loop;
    PortalAnswer answer(loop);
    // connect and disconnect are not const, so they need a copy; it stands for the same bus
    // connection.
    QDBusConnection connection(bus);
    connection.connect(PortalService, requestPath, RequestInterface, "Response", &answer,
                       SLOT(Response(uint, QVariantMap)));

    QDBusMessage call = QDBusMessage::createMethodCall(PortalService, PortalPath,
                                                       ScreenshotInterface, "Screenshot");
    // Not interactive: the portal is asked for the picture without its options dialog, though the
    // desktop may still ask the user for leave.
    QVariantMap options{{"handle_token", token}, {"interactive", false}, {"modal", true}};
    call << QString() << options;
    QDBusPendingCallWatcher watcher(connection.asyncCall(call, static_cast<int>(timeout.count())));
    QString callError;
    // A successful reply only says that the request was accepted, so the wait goes on until
    // Response comes. An error means no Response will follow, and ends the wait at once.
    QObject::connect(&watcher, &QDBusPendingCallWatcher::finished, &loop, [&] {
        if (watcher.isError()) {
            callError = watcher.error().message().isEmpty() ? watcher.error().name()
                                                            : watcher.error().message();
            loop.quit();
        }
    });
    // Ends the wait if neither a Response nor a call error comes. Having the loop as its context,
    // the timer does nothing once the loop is gone.
    QTimer::singleShot(timeout, &loop, &QEventLoop::quit);
    loop.exec();
    connection.disconnect(PortalService, requestPath, RequestInterface, "Response", &answer,
                          SLOT(Response(uint, QVariantMap)));

    // Three things can end the loop, and the checks tell them apart in turn: a failed call, then
    // no answer, then the answer's own code.
    if (!callError.isEmpty()) {
        error = noPortal(callError);
        return std::nullopt;
    }
    if (!answer.arrived) {
        error = "the screenshot portal did not answer in time";
        return std::nullopt;
    }
    if (answer.response == 1) {
        error = "the screenshot was refused or cancelled";
        return std::nullopt;
    }
    const QUrl uri(answer.results.value("uri").toString());
    // Success alone is not enough: a missing "uri" gives an empty URL, which is not a local file
    // and is turned down here too.
    if (answer.response != 0 || !uri.isLocalFile()) {
        error = "the screenshot portal gave no picture";
        return std::nullopt;
    }
    QImage image(uri.toLocalFile());
    if (image.isNull()) {
        error = "the screenshot portal's picture " + uri.toLocalFile().toStdString() +
                " could not be read";
        return std::nullopt;
    }
    return image;
}

QImage screenPartOf(const QImage& desktop, QScreen* screen) {
    const QRect all = screen->virtualGeometry();
    const QRect mine = screen->geometry();
    // With a single screen the picture is already the wanted one.
    if (all.isEmpty() || all == mine)
        return desktop;
    // The picture may have more pixels than the desktop has logical units, so the scale comes from
    // their sizes. A 6400 x 2160 picture of a 3200 x 1080 desktop gives 2 both ways; a 1280 x 1024
    // screen at (1920, 0) is then cut at (3840, 0), 2560 x 2048 large.
    const double sx = double(desktop.width()) / all.width();
    const double sy = double(desktop.height()) / all.height();
    const QRect part(qRound((mine.x() - all.x()) * sx), qRound((mine.y() - all.y()) * sy),
                     qRound(mine.width() * sx), qRound(mine.height() * sy));
    return desktop.copy(part);
}

std::optional<QImage> snapshotScreen(QScreen* screen, std::string& error) {
    // Checked before either way is tried, as both go on to use the screen.
    if (screen == nullptr) {
        error = "there is no screen to capture";
        return std::nullopt;
    }
    if (QGuiApplication::platformName() == "wayland") {
        // Waits up to 60 seconds, which leaves the user time to answer a question from the
        // desktop.
        std::optional<QImage> desktop =
            portalScreenshot(QDBusConnection::sessionBus(), error, std::chrono::seconds(60));
        if (!desktop)
            return std::nullopt;
        return screenPartOf(*desktop, screen);
    }
    // Window 0 stands for the whole screen.
    const QPixmap grab = screen->grabWindow(0);
    if (grab.isNull()) {
        error = "the screen could not be read";
        return std::nullopt;
    }
    QImage image = grab.toImage().convertToFormat(QImage::Format_RGB32);
    // On a scaled screen the grab carries that screen's ratio; at 1 the image's size counts in its
    // real pixels.
    image.setDevicePixelRatio(1);
    return image;
}

#include "screen_snapshot.moc"
