// The clipboard needs a running application object; the platform comes from
// QT_QPA_PLATFORM (offscreen in process, xcb against other programs).
#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
