/*
 * Reads and writes text values through a QSettings opened afresh for each call, on whichever store
 * settingsFolder() selects at that moment, so a change of folder takes effect with the next call.
 */
#include "platform/settings.h"

#include <QSettings>

#include <memory>

namespace {

constexpr const char* Application = "Pixelkiln";
constexpr const char* Section = "Settings";

// A function-local static is built on first use, whatever the order of static initialisation.
std::string& settingsFolder() {
    static std::string folder;
    return folder;
}

std::unique_ptr<QSettings> open() {
    const std::string& folder = settingsFolder();
    auto s = folder.empty()
                 ? std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                               Application, Application)
                 : std::make_unique<QSettings>(
                       QString::fromStdString(folder + "/" + Application + ".ini"),
                       QSettings::IniFormat);
    // The group prefixes the keys, so "zoom" is addressed as "Settings/zoom".
    s->beginGroup(Section);
    return s;
}

} // namespace

std::string GetSetting(const std::string& key) {
    return open()->value(QString::fromStdString(key)).toString().toStdString();
}

void SaveSetting(const std::string& key, const std::string& value) {
    open()->setValue(QString::fromStdString(key), QString::fromStdString(value));
}

void UseSettingsFolder(const std::string& folder) {
    settingsFolder() = folder;
}
