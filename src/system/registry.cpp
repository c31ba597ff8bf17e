/*
 * Turns a file kind into four registry keys with their default values and writes them through the
 * Registry interface. registerWithRegistry walks the table from registryKeys, fills the one null
 * value with windowsOpenCommand, and hands each pair to setDefaultValue. The table and the loop
 * build on every platform; only WindowsRegistry needs the Windows API.
 */
#include "system/registry.h"

#ifdef _WIN32
#include <windows.h>
#endif

const std::array<RegistryKey, 4>& registryKeys(FileKind kind) {
    static const std::array<RegistryKey, 4> icons = {{
        {".ico", "icofile"},
        {"icofile", "Windows Icon"},
        {"icofile\\DefaultIcon", "%1"},
        {"icofile\\Shell\\Open\\Command", nullptr},
    }};
    static const std::array<RegistryKey, 4> cursors = {{
        {".cur", "curfile"},
        {"curfile", "Windows Cursor"},
        {"curfile\\DefaultCursor", "%1"},
        {"curfile\\Shell\\Open\\Command", nullptr},
    }};
    return kind == FileKind::Icons ? icons : cursors;
}

std::string windowsOpenCommand(const std::string& programFolder) {
    std::string exe = programFolder;
    // The empty test has to come first, because back() on an empty string is undefined.
    if (exe.empty() || exe.back() != '\\')
        exe += '\\';
    exe += "kilnedit.exe";
    return "\"" + exe + "\" /open %1";
}

std::optional<KilnError> registerWithRegistry(Registry& registry, FileKind kind,
                                              const std::string& programFolder) {
    std::optional<KilnError> first;
    for (const RegistryKey& k : registryKeys(kind)) {
        const std::string value = k.value ? k.value : windowsOpenCommand(programFolder);
        // The !first test keeps the earliest error while the loop goes on to the remaining keys.
        if (auto failed = registry.setDefaultValue(k.key, value); failed && !first)
            first = failed;
    }
    return first;
}

#ifdef _WIN32

namespace {

std::wstring widen(const std::string& s) {
    // MultiByteToWideChar treats a length of 0 as an error, so empty text is answered here.
    if (s.empty())
        return {};
    // The first call only measures. The explicit length leaves out the terminating zero, so n is
    // exactly the size of the result.
    const int n = MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), nullptr, 0);
    std::wstring w(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), w.data(), n);
    return w;
}

KilnError registryError(LONG status, const std::string& key) {
    const int number =
        status == ERROR_ACCESS_DENIED ? error_code::PermissionDenied : error_code::PathFileAccess;
    return {number, "The registry key HKEY_CURRENT_USER\\Software\\Classes\\" + key +
                        " could not be written (system error " + std::to_string(status) + ")"};
}

} // namespace

std::optional<KilnError> WindowsRegistry::setDefaultValue(const std::string& key,
                                                          const std::string& value) {
    const std::wstring path = L"Software\\Classes\\" + widen(key);
    HKEY handle = nullptr;
    LONG status =
        RegCreateKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                        KEY_ALL_ACCESS, nullptr, &handle, nullptr);
    if (status != ERROR_SUCCESS)
        return registryError(status, key);
    const std::wstring text = widen(value);
    // A null name selects the key's default value. The size is in bytes and counts the terminator:
    // "icofile" has 7 characters, so 8 * 2 = 16.
    status = RegSetValueExW(handle, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                            static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
    // Closing before the status check releases the handle on both outcomes.
    RegCloseKey(handle);
    if (status != ERROR_SUCCESS)
        return registryError(status, key);
    return std::nullopt;
}

#endif
