/*
 * Keeps two view switches in the settings store as "1" or "0", with opposite defaults when neither
 * is stored.
 */
#include "app/view_settings.h"

#include "platform/settings.h"

bool storedShowGrid() {
    return GetSetting(ShowGridKey) != "0";
}

void storeShowGrid(bool on) {
    SaveSetting(ShowGridKey, on ? "1" : "0");
}

bool storedShowCheckerboard() {
    return GetSetting(ShowCheckerboardKey) == "1";
}

void storeShowCheckerboard(bool on) {
    SaveSetting(ShowCheckerboardKey, on ? "1" : "0");
}
