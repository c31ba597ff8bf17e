// Save As and the unsaved-changes prompt.
#pragma once

struct Editor;

enum class SaveOutcome { Saved, Cancelled, Failed };

// The File menu's Save As.
SaveOutcome mnuSave_Click(Editor& e);
// Offers to save when the image has unsaved changes; the caller goes on
// whatever the answer.
void PromptSaveChanges(Editor& e);
