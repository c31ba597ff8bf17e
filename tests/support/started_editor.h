// An editor with scripted seams, started as the program starts (Initialize and
// Load with an empty command line), so the Draw tool is in force.
#pragma once

#include "app/lifecycle.h"
#include "support/fakes.h"

struct StartedEditor : TestEditor {
    explicit StartedEditor(const std::string& commandLine = "") {
        Initialize(e);
        Load(e, commandLine);
    }
};
