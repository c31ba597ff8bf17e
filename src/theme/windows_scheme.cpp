/*
 * Builds a Windows cursor scheme in memory: one cursor file for each role the source has, and the
 * two setup scripts that install and remove them. windowsScheme settles the sizes and file names
 * first, encodes the cursors, then hands that same array of names to both script writers. An empty
 * entry in the array means the theme lacks the role, and installInf then falls back on the
 * system's cursor. Both scripts share one header and one trailer, so their folder, file list and
 * string keys agree. windowsNameFault is a separate call, for the caller to make before building.
 */
#include "theme/windows_scheme.h"

#include "codec/icon/animated_cursor.h"
#include "codec/icon/icon_set_writer.h"

#include <algorithm>
#include <string_view>

namespace {

// Ascending and without repeats; windowsSizes walks this table and takes its result's order from
// it.
constexpr int WindowsSizes[] = {32, 48, 64, 96, 128, 256};

// .inf lines end in CR LF, as Windows' own files do.
constexpr const char* Eol = "\r\n";

// A quoted .inf string: a quote doubled, a percent sign doubled so that
// setup does not take it for a key.
std::string quoted(const std::string& s) {
    // For example, 50% "x" becomes "50%% ""x""" with the outer quotes added.
    std::string out = "\"";
    for (char c : s) {
        if (c == '"' || c == '%')
            out += c;
        out += c;
    }
    return out + "\"";
}

std::string header(const std::string& name) {
    // The marker opens with a semicolon, so the whole first line, name included, is a comment to
    // setup. The name stands there unquoted and must hold no line break.
    return std::string(SchemeMarker) + ": " + name + Eol + Eol + "[Version]" + Eol +
           "signature=\"$CHICAGO$\"" + Eol + Eol;
}

std::string trailer(const std::string& name, const std::array<std::string, RoleCount>& files) {
    // [Scheme.Cur] is the list that install.inf copies and uninstall.inf deletes, and
    // [DestinationDirs] points both at the same folder.
    std::string out = std::string("[DestinationDirs]") + Eol + "Scheme.Cur = 10,\"%CUR_DIR%\"" +
                      Eol + Eol + "[Scheme.Cur]" + Eol;
    for (const std::string& f : files)
        if (!f.empty())
            out += quoted(f) + Eol;
    out += std::string(Eol) + "[Strings]" + Eol + "CUR_DIR = " + quoted("Cursors\\" + name) + Eol +
           "SCHEME_NAME = " + quoted(name) + Eol;
    // Only roles with a file get a string key, so a path from pathOf can be expanded only for
    // those roles.
    for (Role role : allRoles()) {
        const std::string& f = files[static_cast<std::size_t>(role)];
        if (!f.empty())
            out += std::string(roleInfo(role).infString) + " = " + quoted(f) + Eol;
    }
    return out;
}

// Well-formed UTF-8: no stray continuation byte, no overlong form, no
// surrogate, nothing above U+10FFFF.
bool isUtf8(const std::string& s) {
    for (std::size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        int more = 0;
        unsigned min = 0, code = 0;
        if (c < 0x80) {
            ++i;
            continue;
        }
        // C0 and C1 are left out because they could only begin an overlong form of a character
        // below 0x80.
        if (c >= 0xC2 && c <= 0xDF) {
            more = 1, min = 0x80, code = c & 0x1Fu;
        } else if (c >= 0xE0 && c <= 0xEF) {
            more = 2, min = 0x800, code = c & 0x0Fu;
        } else if (c >= 0xF0 && c <= 0xF4) {
            more = 3, min = 0x10000, code = c & 0x07u;
        } else {
            return false;
        }
        // The last continuation byte must still lie inside the string: E2 82 alone gives 0 + 2 >=
        // 2 and is refused.
        if (i + static_cast<std::size_t>(more) >= s.size())
            return false;
        for (int k = 1; k <= more; ++k) {
            const unsigned char t = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
            if ((t & 0xC0) != 0x80)
                return false;
            code = (code << 6) | (t & 0x3Fu);
        }
        // The lead byte alone does not settle the range. E0 80 AF decodes to 0x2F, below its
        // minimum of 0x800, ED A0 80 to the surrogate 0xD800, and F4 90 80 80 to 0x110000; all
        // three are refused here.
        if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        i += static_cast<std::size_t>(more) + 1;
    }
    return true;
}

std::string pathOf(Role role) {
    // Setup replaces the keys with the strings that the trailer defines, so call this only for a
    // role that has a file.
    return "%10%\\%CUR_DIR%\\%" + std::string(roleInfo(role).infString) + "%";
}

// The system's own scheme, "Windows Default": each role's file in the
// registry's order as Windows itself sets it, empty where it draws its
// built-in cursor.
constexpr const char* SystemScheme = "Windows Default";
// Indexed by the Role's value, so the entries must keep the enum's order. A new role needs an
// entry here, if only an empty one: a missing one would be a null pointer, from which systemPathOf
// cannot build a string.
constexpr const char* SystemFiles[RoleCount] = {"aero_arrow.cur",
                                                "aero_helpsel.cur",
                                                "aero_working.ani",
                                                "aero_busy.ani",
                                                "",
                                                "",
                                                "aero_pen.cur",
                                                "aero_unavail.cur",
                                                "aero_ns.cur",
                                                "aero_ew.cur",
                                                "aero_nwse.cur",
                                                "aero_nesw.cur",
                                                "aero_move.cur",
                                                "aero_up.cur",
                                                "aero_link.cur",
                                                "aero_pin.cur",
                                                "aero_person.cur"};

// The system's value for a role, as the .inf writes it: "%%" is one percent
// sign, so that the registry holds %SystemRoot% to be expanded when read.
std::string systemPathOf(Role role) {
    const std::string file = SystemFiles[static_cast<std::size_t>(role)];
    // An empty name stays empty instead of becoming the path of the bare cursors folder.
    return file.empty() ? file : "%%SystemRoot%%\\cursors\\" + file;
}

// The line that sets a role's cursor in Control Panel\Cursors.
std::string roleLine(Role role, const std::string& path) {
    // The path goes between the quotes as it is: quoted() would double its percent signs and setup
    // would no longer expand the keys.
    return "HKCU,\"Control Panel\\Cursors\"," + std::string(roleInfo(role).windowsName) +
           ",0x00020000,\"" + path + "\"" + Eol;
}

Bytes cursorSetBytes(const CursorFrame& frame, const std::vector<int>& sizes) {
    std::vector<SetImage> images;
    // One image a size, in the order given; only the 256 image has its last field set.
    for (const int size : sizes) {
        bool own = false;
        SizedImage image = frameAt(frame, size, own);
        images.push_back({std::move(image.picture), image.hotSpot, size == 256});
    }
    return iconSetBytes(images, OutputKind::CursorSet);
}

} // namespace

std::string windowsNameFault(const std::string& name) {
    if (!isUtf8(name))
        return "it is not UTF-8 text";
    for (const char c : std::string_view(":*?<>|"))
        if (name.find(c) != std::string::npos)
            return std::string("Windows folder names cannot hold ") + c;
    // back() needs at least one character, hence the test for an empty name.
    if (!name.empty() && (name.back() == '.' || name.back() == ' '))
        return std::string("Windows drops a trailing ") + (name.back() == '.' ? "dot" : "blank") +
               " from a folder name";
    // Windows takes the part before the first dot, without trailing blanks,
    // for the device.
    std::string stem = name.substr(0, name.find('.'));
    // "nul .txt" gives the stem "nul ", then "nul", which matches NUL below.
    while (!stem.empty() && stem.back() == ' ')
        stem.pop_back();
    std::string upper;
    // Only ASCII letters are raised, so the bytes of longer UTF-8 characters pass unchanged and no
    // locale plays a part.
    for (const char c : stem)
        upper += c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    const bool device = [&] {
        for (const char* d : {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"})
            if (upper == d)
                return true;
        if (upper.rfind("COM", 0) != 0 && upper.rfind("LPT", 0) != 0)
            return false;
        // What follows the prefix must be exactly one digit, so COM1 is a device while COM, COM10
        // and COMMA are not. The superscripts take two bytes each in UTF-8 and are therefore
        // compared as strings.
        const std::string digit = upper.substr(3);
        return (digit.size() == 1 && digit[0] >= '0' && digit[0] <= '9') || digit == "\xC2\xB9" ||
               digit == "\xC2\xB2" || digit == "\xC2\xB3";
    }();
    if (device)
        return stem + " is the name of a device on Windows";
    return {};
}

std::vector<int> windowsSizes(const std::vector<int>& asked) {
    std::vector<int> out;
    // Asking for 64, 24, 48 and 48 gives 32, 48, 64: sizes not in the table drop out and repeats
    // merge.
    for (const int size : WindowsSizes)
        if (size == 32 || std::find(asked.begin(), asked.end(), size) != asked.end())
            out.push_back(size);
    return out;
}

std::array<std::string, RoleCount> schemeFileNames(const ThemeSource& source) {
    std::array<std::string, RoleCount> files;
    for (Role role : allRoles()) {
        const std::optional<RoleCursor>& cursor = source.roles[static_cast<std::size_t>(role)];
        // A role without a cursor keeps its empty string, which the script writers read as
        // lacking.
        if (cursor)
            files[static_cast<std::size_t>(role)] =
                std::string(roleInfo(role).windowsName) + (cursor->animated() ? ".ani" : ".cur");
    }
    return files;
}

std::string installInf(const std::string& name, const std::array<std::string, RoleCount>& files) {
    std::string scheme;
    for (Role role : allRoles()) {
        // A comma goes before each role but Arrow, which must therefore come first in allRoles. A
        // lacking role adds its comma and nothing else, so later paths keep their positions: with
        // the second role missing, the value starts path,,path.
        if (role != Role::Arrow)
            scheme += ",";
        if (!files[static_cast<std::size_t>(role)].empty())
            scheme += pathOf(role);
    }
    // Registers the scheme under its name, then makes it the current one. Scheme Source is 1 here;
    // uninstallInf sets it to 2 on going back to the system's scheme.
    std::string out = header(name) + "[DefaultInstall]" + Eol + "CopyFiles = Scheme.Cur" + Eol +
                      "AddReg = Scheme.Reg" + Eol + Eol + "[Scheme.Reg]" + Eol +
                      "HKCU,\"Control Panel\\Cursors\\Schemes\",\"%SCHEME_NAME%\",0x00020000,\"" +
                      scheme + "\"" + Eol +
                      "HKCU,\"Control Panel\\Cursors\",,0x00020000,\"%SCHEME_NAME%\"" + Eol +
                      "HKCU,\"Control Panel\\Cursors\",\"Scheme Source\",0x00010001,1" + Eol;
    // Every role, so that no cursor of the scheme in force before stays.
    for (Role role : allRoles())
        out += roleLine(role, files[static_cast<std::size_t>(role)].empty() ? systemPathOf(role)
                                                                            : pathOf(role));
    return out + Eol + trailer(name, files);
}

std::string uninstallInf(const std::string& name, const std::array<std::string, RoleCount>& files) {
    // [Scheme.Reg] has the same name as in install.inf but names the value to delete, without
    // flags or data. The name must be the one installed with, since the folder and the registry
    // value are both found by it.
    std::string out = header(name) + "[DefaultInstall]" + Eol + "DelFiles = Scheme.Cur" + Eol +
                      "DelReg = Scheme.Reg" + Eol + "AddReg = System.Reg" + Eol +
                      "RegisterDlls = Scheme.Folder" + Eol + Eol + "[Scheme.Reg]" + Eol +
                      "HKCU,\"Control Panel\\Cursors\\Schemes\",\"%SCHEME_NAME%\"" + Eol + Eol +
                      "[System.Reg]" + Eol + "HKCU,\"Control Panel\\Cursors\",,0x00020000,\"" +
                      SystemScheme + "\"" + Eol +
                      "HKCU,\"Control Panel\\Cursors\",\"Scheme Source\",0x00010001,2" + Eol;
    // Roles the theme lacked are written too, so the result does not depend on which files it had.
    for (Role role : allRoles())
        out += roleLine(role, systemPathOf(role));
    // Setup removes files but not folders: the emptied folder goes by rd,
    // which leaves it if anything else was put there. Setup runs a program
    // of RegisterDlls with the arguments given, after the files are deleted,
    // and waits for it at most the seconds given.
    return out + Eol + "[Scheme.Folder]" + Eol +
           "11,,cmd.exe,,60,\"/c rd \"\"%10%\\%CUR_DIR%\"\"\"" + Eol + Eol + trailer(name, files);
}

ThemeTree windowsScheme(const ThemeSource& source, const std::string& name,
                        const std::vector<int>& sizes) {
    ThemeTree tree;
    tree.markerFile = "install.inf";
    tree.markerLine = SchemeMarker;
    // Never empty, since 32 is always in it, so each cursor set has at least one image.
    const std::vector<int> windows = windowsSizes(sizes);
    const std::array<std::string, RoleCount> files = schemeFileNames(source);
    for (Role role : allRoles()) {
        const std::size_t r = static_cast<std::size_t>(role);
        const std::optional<RoleCursor>& cursor = source.roles[r];
        if (!cursor)
            continue;
        if (!cursor->animated()) {
            tree.files.push_back({files[r], cursorSetBytes(cursor->frames.front(), windows)});
            continue;
        }
        // Each frame is encoded once, however often the sequence shows it; the sequence and the
        // rates carry the order and timing. The first step's rate also serves as the display rate,
        // so an animation needs at least one step.
        AnimatedCursor ani;
        for (const CursorFrame& frame : cursor->frames)
            ani.frames.push_back(cursorSetBytes(frame, windows));
        ani.sequence = cursor->sequence;
        ani.rates = cursor->jiffies;
        ani.displayRate = cursor->jiffies.front();
        tree.files.push_back({files[r], animatedCursorBytes(ani)});
    }
    // The name must stay the same as markerFile above, by which the folder is recognised as this
    // program's.
    tree.files.push_back({"install.inf", textBytes(installInf(name, files))});
    tree.files.push_back({"uninstall.inf", textBytes(uninstallInf(name, files))});
    return tree;
}
