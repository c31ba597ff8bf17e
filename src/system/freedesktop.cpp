/*
 * Registers the program as the default opener of a file type through two text files in the user's
 * own folders. registerWithFreedesktop drives the work: it reads the types of the old desktop
 * entry, rewrites the entry, refreshes the desktop database through the given run function, and
 * last edits mimeapps.list. The text functions take and return strings and touch no files, while
 * the helpers above them do the reading and writing. Each step returns at its first error and
 * leaves the earlier steps in place, so a later run repeats them and carries on.
 */
#include "system/freedesktop.h"

#include "files/errors.h"
#include "files/read.h"
#include "files/write.h"

#include <QProcess>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <system_error>

namespace {

// The positions matter: mimeTypeOf picks by index, and registerWithFreedesktop writes the types in
// this order, whichever was registered first.
constexpr std::array<const char*, 2> KnownTypes = {"image/vnd.microsoft.icon",
                                                   "image/x-win-bitmap"};

std::string environmentFolder(const char* variable, const char* underHome) {
    const char* value = std::getenv(variable);
    // An empty value fails this test as well, since its first character is the terminating zero,
    // and falls through to the folder under HOME.
    if (value != nullptr && value[0] == '/')
        return value;
    const char* home = std::getenv("HOME");
    return std::string(home != nullptr ? home : "") + underHome;
}

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    // getline drops the line feed but leaves a carriage return on the line, which is why trimmed
    // strips that too. A final line feed adds no empty last line.
    for (std::string line; std::getline(in, line);)
        out.push_back(line);
    return out;
}

std::string trimmed(const std::string& s) {
    const auto first = s.find_first_not_of(" \t\r");
    if (first == std::string::npos)
        return "";
    return s.substr(first, s.find_last_not_of(" \t\r") - first + 1);
}

bool isGroupHeader(const std::string& line) {
    const std::string t = trimmed(line);
    return !t.empty() && t.front() == '[';
}

// The key of a "key=value" line, blanks around it ignored.
std::string keyOf(const std::string& line) {
    const auto eq = line.find('=');
    return eq == std::string::npos ? "" : trimmed(line.substr(0, eq));
}

std::optional<KilnError> makeFolder(const std::string& folder) {
    std::error_code ec;
    // A folder that already exists is not an error here, so repeated registrations pass.
    std::filesystem::create_directories(folder, ec);
    if (ec)
        return fileio::errorFromErrno(ec.value(), folder);
    return std::nullopt;
}

// The existing text of a file; empty when there is none.
std::optional<std::string> readText(const std::string& path, KilnError& error) {
    // A missing file counts as empty text, so a first registration takes the same path as a later
    // one. Only a failed read gives nullopt, and then error says why.
    if (!fileio::exists(path))
        return std::string();
    const std::optional<Bytes> bytes = fileio::readFile(path, error);
    if (!bytes)
        return std::nullopt;
    return std::string(bytes->begin(), bytes->end());
}

std::optional<KilnError> writeText(const std::string& path, const std::string& text) {
    const Bytes bytes(text.begin(), text.end());
    return fileio::replaceFile(path, bytes);
}

} // namespace

const char* mimeTypeOf(FileKind kind) {
    return KnownTypes[kind == FileKind::Icons ? 0 : 1];
}

XdgFolders XdgFolders::fromEnvironment() {
    return {environmentFolder("XDG_DATA_HOME", "/.local/share"),
            environmentFolder("XDG_CONFIG_HOME", "/.config")};
}

std::optional<KilnError> runProgram(const std::string& program,
                                    const std::vector<std::string>& args) {
    QStringList arguments;
    for (const std::string& a : args)
        arguments << QString::fromStdString(a);
    QProcess process;
    // The arguments go over as a list with no shell between, so a folder name with blanks needs no
    // quoting.
    process.start(QString::fromStdString(program), arguments);
    if (!process.waitForStarted())
        return KilnError{error_code::FileNotFound,
                         "File not found: " + program + " (it is part of desktop-file-utils)"};
    if (!process.waitForFinished(30000)) {
        // kill only asks for the end; the second wait lets the process really finish before the
        // QProcess object is destroyed.
        process.kill();
        process.waitForFinished();
        return KilnError{error_code::PathFileAccess, program + " did not finish"};
    }
    // The exit code means something only after a normal exit, so a crash is tested for separately.
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        const std::string said =
            QString::fromLocal8Bit(process.readAllStandardError()).trimmed().toStdString();
        return KilnError{error_code::PathFileAccess,
                         program + " failed" + (said.empty() ? "" : ": " + said)};
    }
    return std::nullopt;
}

// Escaping happens in two layers, quoting for the command line first and string escapes second.
// For /opt/a$b/kiln the dollar sign forces quotes and becomes \$ in arg, then \\$ in the value. A
// backslash in the path ends up as four. Swapping the layers would leave the backslashes added by
// quoting undoubled.
std::string desktopExec(const std::string& programPath) {
    static const std::string reserved = " \t\n\"'\\><~|&;$*?#()`";
    std::string arg;
    if (programPath.find_first_of(reserved) == std::string::npos) {
        arg = programPath;
    } else {
        arg = "\"";
        for (char c : programPath) {
            if (c == '"' || c == '`' || c == '$' || c == '\\')
                arg += '\\';
            arg += c;
        }
        arg += '"';
    }
    // The value is a string, whose own escapes come on top: a backslash is
    // written twice. A percent sign would start a field code.
    std::string value;
    // A percent sign is doubled here even when the path needed no quotes, since it is not in the
    // reserved set.
    for (char c : arg) {
        if (c == '\\')
            value += "\\\\";
        else if (c == '%')
            value += "%%";
        else
            value += c;
    }
    return value + " /open %f";
}

std::string desktopEntry(const std::string& programPath,
                         const std::vector<std::string>& mimeTypes) {
    std::string types;
    // Each type gets its own semicolon, the last one included, which is the list form
    // entryMimeTypes reads back.
    for (const std::string& t : mimeTypes)
        types += t + ";";
    // The entry has the installed entry's name, so it takes that entry's place
    // in the application menu too: it keeps the icon and stays listed (started
    // from the menu, the program gets a bare "/open", which names no file).
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=Pixelkiln\n"
           "GenericName=Icon Editor\n"
           "Comment=Edit 32 x 32 icons and cursors\n"
           "Exec=" +
           desktopExec(programPath) +
           "\n"
           "Icon=pixelkiln\n"
           "Terminal=false\n"
           "Categories=Graphics;2DGraphics;RasterGraphics;\n"
           "MimeType=" +
           types + "\n";
}

std::vector<std::string> entryMimeTypes(const std::string& entryText) {
    std::vector<std::string> types;
    for (const std::string& line : lines(entryText)) {
        if (keyOf(line) != "MimeType")
            continue;
        // find cannot fail here, because keyOf returned a non-empty key and so the line has an
        // equals sign. Empty items, as between two semicolons, are skipped below.
        std::istringstream list(line.substr(line.find('=') + 1));
        for (std::string t; std::getline(list, t, ';');)
            if (!trimmed(t).empty())
                types.push_back(trimmed(t));
    }
    return types;
}

std::string withDefaultApplication(const std::string& mimeapps, const std::string& mimeType,
                                   const std::string& desktopId) {
    static const std::string group = "[Default Applications]";
    const std::string entry = mimeType + "=" + desktopId;
    std::vector<std::string> out = lines(mimeapps);
    std::size_t groupAt = out.size();
    // The first matching header wins; groupAt == out.size() afterwards means there was none.
    for (std::size_t i = 0; i < out.size(); ++i)
        if (trimmed(out[i]) == group) {
            groupAt = i;
            break;
        }
    if (groupAt == out.size()) {
        // The blank separator line is added only when the text does not already end with one; an
        // empty file starts directly with the header.
        if (!out.empty() && !trimmed(out.back()).empty())
            out.emplace_back();
        out.push_back(group);
        out.push_back(entry);
    } else {
        // The group runs to the next header; a new line goes after its last
        // non-blank line.
        std::size_t end = groupAt + 1;
        // Stopping at the next header keeps the same key in another group, such as [Added
        // Associations], from being changed.
        while (end < out.size() && !isGroupHeader(out[end]))
            ++end;
        // Take the header, "text/plain=a.desktop", a blank line and another header: end is 3 and
        // insertAt becomes 2, so the new line lands before the blank one. In an empty group it
        // goes right under the header.
        std::size_t insertAt = groupAt + 1;
        bool replaced = false;
        for (std::size_t i = groupAt + 1; i < end; ++i) {
            if (keyOf(out[i]) == mimeType) {
                out[i] = entry;
                replaced = true;
                break;
            }
            if (!trimmed(out[i]).empty())
                insertAt = i + 1;
        }
        if (!replaced)
            out.insert(out.begin() + static_cast<std::ptrdiff_t>(insertAt), entry);
    }
    std::string text;
    for (const std::string& line : out)
        text += line + "\n";
    return text;
}

std::optional<KilnError> registerWithFreedesktop(FileKind kind, const XdgFolders& folders,
                                                 const std::string& programPath,
                                                 const RunProgram& run) {
    // Both path checks come before any folder or file is touched, so a refused path changes
    // nothing on disk.
    if (programPath.empty() || programPath.front() != '/')
        return KilnError{error_code::PathFileAccess,
                         "The program's own path is unknown, so no file type was registered"};
    // A line break would end the Exec line early and turn the rest of the path into a line of its
    // own.
    if (programPath.find('\n') != std::string::npos)
        return KilnError{error_code::PathFileAccess,
                         "A desktop entry cannot name a program path with a line break"};

    const std::string applications = folders.dataHome + "/applications";
    const std::string entryPath = applications + "/" + DesktopFileId;
    const std::string mimeappsPath = folders.configHome + "/mimeapps.list";
    KilnError error;

    if (auto failed = makeFolder(applications))
        return failed;
    const std::optional<std::string> oldEntry = readText(entryPath, error);
    if (!oldEntry)
        return error;
    // The old types have to be read before writeText replaces the entry. If icons were registered
    // earlier and cursors are added now, both types are listed; without this step the icon type
    // would drop out. Types outside KnownTypes are not carried over.
    const std::vector<std::string> had = entryMimeTypes(*oldEntry);
    std::vector<std::string> types;
    for (const char* t : KnownTypes)
        if (t == std::string(mimeTypeOf(kind)) || std::find(had.begin(), had.end(), t) != had.end())
            types.emplace_back(t);
    if (auto failed = writeText(entryPath, desktopEntry(programPath, types)))
        return failed;

    // The default in mimeapps.list is set only after the refresh succeeds, so a failed helper
    // leaves the user's previous default in place.
    if (auto failed = run("update-desktop-database", {applications}))
        return failed;

    if (auto failed = makeFolder(folders.configHome))
        return failed;
    const std::optional<std::string> mimeapps = readText(mimeappsPath, error);
    if (!mimeapps)
        return error;
    return writeText(mimeappsPath,
                     withDefaultApplication(*mimeapps, mimeTypeOf(kind), DesktopFileId));
}
