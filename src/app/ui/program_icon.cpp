#include "app/ui/program_icon.h"

// The resources live in a static library: nothing would pull them into the
// program unless named. Q_INIT_RESOURCE must be used outside any namespace.
static void loadIconResources() {
    Q_INIT_RESOURCE(pixelkiln);
}

namespace {

QIcon readProgramIcon() {
    loadIconResources();
    QIcon icon;
    for (int size : ProgramIconSizes)
        icon.addFile(QString(":/icons/pixelkiln-%1.png").arg(size), QSize(size, size));
    return icon;
}

} // namespace

QIcon programIcon() {
    // Adding a file decodes its PNG at once, and the start asks twice (the
    // application and the main window): the pictures are read once. Never
    // destroyed, so that no pixmap outlives the application object.
    static const QIcon* const icon = new QIcon(readProgramIcon());
    return *icon;
}
