// The metafile helper's word that it drew without part of its sandbox
// (a kernel without Landlock or seccomp), told to the user once a session:
// the kernel it speaks of stays the same, so one message says it all.
#pragma once

#include <string>

struct Editor;

// Shows `warning` (DecodedPicture::sandboxWarning) in a message box the first
// time a loaded picture carries one; does nothing for an empty one or once
// it has been shown (Editor::metafileSandboxWarned).
void TellSandboxWarning(Editor& e, const std::string& warning);

// The message box's text for `warning`.
std::string sandboxWarningText(const std::string& warning);
