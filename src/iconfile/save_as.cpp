#include "iconfile/save_as.h"

#include "app/editor.h"

SaveOutcome mnuSave_Click(Editor&) { return SaveOutcome::Failed; }

void PromptSaveChanges(Editor&) {}
