// A file dialog request as the commands make one, for tests that drive the
// Qt dialog directly: no title, nothing added to a typed name.
#pragma once

#include "platform/dialogs.h"

#include <string>

inline FileDialogRequest fileDialogRequest(const std::string& filter, int filterIndex,
                                           const std::string& initDir,
                                           const std::string& fileName) {
    FileDialogRequest r;
    r.filter = filter;
    r.filterIndex = filterIndex;
    r.initDir = initDir;
    r.fileName = fileName;
    return r;
}
