// The Windows form of the file associations: the four keys of each file type
// as data, written through a small registry seam below the current user's
// Software\Classes, which needs no administrator rights and is what the user's
// view of the classes root reads first.
#pragma once

#include "platform/error.h"

#include <array>
#include <optional>
#include <string>

enum class FileKind { Icons, Cursors };

struct RegistryKey {
    const char* key;   // below Software\Classes
    const char* value; // its default (unnamed) REG_SZ value; nullptr: the open command
};

// In the order they are written: ".ico" "icofile", "icofile" "Windows Icon",
// "icofile\DefaultIcon" "%1", "icofile\Shell\Open\Command" and the same four
// for ".cur" and "curfile" (with "curfile\DefaultCursor").
const std::array<RegistryKey, 4>& registryKeys(FileKind kind);

// The open command: the program's folder, a backslash unless it ends with
// one, "kilnedit.exe", all in double quotes, then " /open %1" with the
// placeholder unquoted (start-up takes everything after "/open " as the path).
std::string windowsOpenCommand(const std::string& programFolder);

class Registry {
public:
    virtual ~Registry() = default;
    // Creates `key` below the user's Software\Classes, or opens it if it
    // exists, and sets its default value to `value`.
    virtual std::optional<KilnError> setDefaultValue(const std::string& key,
                                                     const std::string& value) = 0;
};

// Writes the four keys in order. A key that fails is skipped and the others
// are still written; the first failure is returned so the user hears of it.
std::optional<KilnError> registerWithRegistry(Registry& registry, FileKind kind,
                                              const std::string& programFolder);

#ifdef _WIN32
// The real registry (RegCreateKeyExW, RegSetValueExW, RegCloseKey).
class WindowsRegistry : public Registry {
public:
    std::optional<KilnError> setDefaultValue(const std::string& key,
                                             const std::string& value) override;
};
#endif
