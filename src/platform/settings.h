// The per-user settings store: text values by key in the section "Settings"
// of the application "Pixelkiln" (QSettings underneath). A missing key reads
// as an empty text.
#pragma once

#include <string>

std::string GetSetting(const std::string& key);
void SaveSetting(const std::string& key, const std::string& value);

// Keeps the store in an INI file in `folder` from now on, instead of the
// user's own store; an empty folder goes back to the user's store. For tests.
void UseSettingsFolder(const std::string& folder);
