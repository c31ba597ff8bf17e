// Where the running program lives.
#pragma once

#include <string>

struct ProgramPaths {
    // Where the preview file lives; empty means no preview file is written.
    std::string programFolder;
    // The preview file's name in it: "temp.ico" unless another running editor
    // holds that one (PreviewClaim).
    std::string previewName = "temp.ico";
    // The running program's executable, which the file associations name.
    std::string programPath;
};
