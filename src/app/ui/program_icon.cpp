#include "app/ui/program_icon.h"

// The resources live in a static library: nothing would pull them into the
// program unless named. Q_INIT_RESOURCE must be used outside any namespace.
static void loadIconResources() {
    Q_INIT_RESOURCE(pixelkiln);
}

QIcon programIcon() {
    loadIconResources();
    QIcon icon;
    for (int size : ProgramIconSizes)
        icon.addFile(QString(":/icons/pixelkiln-%1.png").arg(size), QSize(size, size));
    return icon;
}
