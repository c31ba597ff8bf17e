// Where the running program lives.
#pragma once

#include <string>

struct ProgramPaths {
    // Where "temp.ico" lives; empty means no preview file is written.
    std::string programFolder;
    // The running program's executable, which the file associations name.
    std::string programPath;
};
