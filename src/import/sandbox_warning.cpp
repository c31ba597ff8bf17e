/*
 * Puts the metafile sandbox notice in a message box, with a flag on the editor to stop repeats.
 */
#include "import/sandbox_warning.h"

#include "app/editor.h"

std::string sandboxWarningText(const std::string& warning) {
    return "This metafile was drawn by a helper that runs without part of its sandbox:\n\n" +
           warning + "\n\nOther metafiles are drawn the same way; this is said once a session.";
}

void TellSandboxWarning(Editor& e, const std::string& warning) {
    if (warning.empty() || e.metafileSandboxWarned)
        return;
    // Set before the box opens, so the flag already holds while it is up.
    e.metafileSandboxWarned = true;
    e.dialogs.message(
        {sandboxWarningText(warning), app::Title, Buttons::Ok, MessageIcon::Information});
}
