/*
 * Asks the user before registering the program as the opener of icon or cursor files, and shows a
 * message only if that fails. Both menu handlers share ask, which leads to associate, where the
 * platform is chosen at compile time; AssociateIcons and AssociateCursors reach the same function
 * without any question.
 */
#include "system/file_associations.h"

#include "app/editor.h"
#include "system/freedesktop.h"
#include "system/registry.h"

namespace {

std::optional<KilnError> associate(FileKind kind, const std::string& programPath) {
#ifdef _WIN32
    // The separator is kept, so "C:/Kiln/kilnedit.exe" becomes "C:\Kiln\" after the loop. With no
    // separator npos + 1 wraps to 0 and the folder is empty.
    std::string folder = programPath.substr(0, programPath.find_last_of("/\\") + 1);
    for (char& c : folder)
        if (c == '/')
            c = '\\';
    WindowsRegistry registry;
    return registerWithRegistry(registry, kind, folder);
#else
    return registerWithFreedesktop(kind, XdgFolders::fromEnvironment(), programPath);
#endif
}

void ask(Dialogs& dialogs, const ProgramPaths& paths, const char* question, const char* title,
         FileKind kind) {
    if (dialogs.message({question, title, Buttons::YesNo, MessageIcon::Question}) != Answer::Yes)
        return;
    if (auto failed = associate(kind, paths.programPath))
        dialogs.message({failed->message(), app::Title, Buttons::Ok, MessageIcon::Exclamation});
}

} // namespace

void mnuAssoc_Click(Editor& e) {
    ask(e.dialogs, e.paths, AssocIconsQuestion, AssocIconsTitle, FileKind::Icons);
}

void mnuCurAssoc_Click(Editor& e) {
    ask(e.dialogs, e.paths, AssocCursorsQuestion, AssocCursorsTitle, FileKind::Cursors);
}

std::optional<KilnError> AssociateIcons(const std::string& programPath) {
    return associate(FileKind::Icons, programPath);
}

std::optional<KilnError> AssociateCursors(const std::string& programPath) {
    return associate(FileKind::Cursors, programPath);
}
