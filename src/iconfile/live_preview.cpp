#include "iconfile/live_preview.h"

#include "app/editor.h"

void SaveTemp(Editor&) {}

void DeleteTemp(Editor&) {}
