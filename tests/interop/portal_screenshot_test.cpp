// The Wayland path of Capture from Screen: the screenshot request to the
// desktop portal over D-Bus. Runs on a private session bus (dbus-run-session),
// first with no portal on it, then with a stand-in portal of our own that
// answers as the real one does: the request's handle at once, the picture
// later on the Request's Response signal.
#include "app/ui/screen_snapshot.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QImage>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <QVariantMap>

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

// Answers Screenshot calls from the bus with a fixed response code and URI, and keeps the options
// of the last call for a test to check. The object lives in the test's own thread, so both the
// incoming call and the delayed signal need that thread's event loop to run while portalScreenshot
// waits.
class FakePortal : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Screenshot")
public:
    FakePortal(QDBusConnection bus, uint response, QString uri)
        : bus_(std::move(bus)), response_(response), uri_(std::move(uri)) {}
    QVariantMap lastOptions;

public slots:
    // Qt fills in the trailing QDBusMessage itself; it is not part of the D-Bus signature, so
    // callers pass only the string and the options.
    QDBusObjectPath Screenshot(const QString&, const QVariantMap& options,
                               const QDBusMessage& message) {
        lastOptions = options;
        // The request path is built from the caller's unique bus name without its colon and with
        // dots made underscores, since a path element allows neither: ":1.42" with token "t" ends
        // in "request/1_42/t".
        QString sender = message.service().mid(1);
        sender.replace('.', '_');
        const QString path = "/org/freedesktop/portal/desktop/request/" + sender + "/" +
                             options.value("handle_token").toString();
        // The delay lets the method's reply go out before the signal. With this as context, the
        // timer is dropped if the portal is destroyed first.
        QTimer::singleShot(20, this, [this, path] {
            QDBusMessage signal =
                QDBusMessage::createSignal(path, "org.freedesktop.portal.Request", "Response");
            // The arguments marshal as a uint and a string-to-variant map, so response_ has to
            // stay unsigned.
            signal << response_ << QVariantMap{{"uri", uri_}};
            bus_.send(signal);
        });
        return QDBusObjectPath(path);
    }

private:
    QDBusConnection bus_;
    uint response_;
    QString uri_;
};

// The stand-in portal on a connection of its own, as another program would be.
struct PortalOnBus {
    // Declared before portal, whose constructor takes a copy of it.
    QDBusConnection bus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, "portal");
    FakePortal portal;
    PortalOnBus(uint response, const QString& uri) : portal(bus, response, uri) {
        EXPECT_TRUE(bus.registerService("org.freedesktop.portal.Desktop"));
        EXPECT_TRUE(bus.registerObject("/org/freedesktop/portal/desktop", &portal,
                                       QDBusConnection::ExportAllSlots));
    }
    // Closing the named connection lets the next PortalOnBus open a new one; connectToBus would
    // otherwise hand back the existing "portal" connection.
    ~PortalOnBus() {
        bus.unregisterObject("/org/freedesktop/portal/desktop");
        bus.unregisterService("org.freedesktop.portal.Desktop");
        QDBusConnection::disconnectFromBus("portal");
    }
};

TEST(PortalScreenshot, WithoutAPortalSaysSo) {
    ASSERT_TRUE(QDBusConnection::sessionBus().isConnected()) << "run under dbus-run-session";
    std::string error;
    EXPECT_FALSE(portalScreenshot(QDBusConnection::sessionBus(), error, 5s));
    // rfind from position 0 gives 0 only when the message starts with this text; what follows the
    // bracket is left open.
    EXPECT_EQ(error.rfind("screen capture on this desktop needs the screenshot portal "
                          "(org.freedesktop.portal.Screenshot), and none answered (",
                          0),
              0u)
        << error;
}

TEST(PortalScreenshot, ThePictureComesOnTheResponseSignal) {
    QTemporaryDir dir;
    const QString file = dir.filePath("desk.png");
    QImage desk(64, 48, QImage::Format_RGB32);
    desk.fill(qRgb(10, 20, 30));
    // One pixel unlike the fill, at unequal coordinates, shows that the picture itself arrived and
    // that its axes are not swapped.
    desk.setPixel(5, 6, qRgb(200, 100, 50));
    ASSERT_TRUE(desk.save(file));

    PortalOnBus fake(0, QUrl::fromLocalFile(file).toString());
    std::string error;
    const std::optional<QImage> shot = portalScreenshot(QDBusConnection::sessionBus(), error, 5s);
    ASSERT_TRUE(shot) << error;
    EXPECT_EQ(shot->size(), QSize(64, 48));
    EXPECT_EQ(shot->pixel(5, 6), qRgb(200, 100, 50));
    EXPECT_EQ(fake.portal.lastOptions.value("interactive").toBool(), false);
}

TEST(PortalScreenshot, ARefusalOrAMissingPictureIsAFault) {
    const struct {
        uint response;
        QString uri;
        const char* error;
    } cases[] = {
        {1, "", "the screenshot was refused or cancelled"},
        {2, "", "the screenshot portal gave no picture"},
        {0, "https://example.org/a.png", "the screenshot portal gave no picture"},
        {0, "file:///nonexistent/a.png",
         "the screenshot portal's picture /nonexistent/a.png could not be read"},
    };
    // Each case gets its own portal, taken off the bus at the end of the pass so that the next can
    // register the same name.
    for (const auto& c : cases) {
        PortalOnBus fake(c.response, c.uri);
        std::string error;
        EXPECT_FALSE(portalScreenshot(QDBusConnection::sessionBus(), error, 5s));
        EXPECT_EQ(error, c.error);
    }
}

} // namespace

#include "portal_screenshot_test.moc"
