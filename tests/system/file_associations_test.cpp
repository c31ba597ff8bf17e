/*
 * Checks how the program is registered as the opener of icon and cursor files, in the Windows
 * registry form and in the freedesktop form, and then through the menu commands. The registry
 * tests record the writes in a fake registry and compare them in order. The freedesktop tests pass
 * temporary folders to the registration, read back the files it wrote and let the desktop's own
 * command line tools judge them, so those tools must be installed. The menu tests point the
 * process's XDG variables at such folders and restore them afterwards.
 */
#include "codec/icon/icon_type.h"
#include "files/write.h"
#include "resources/sample_icon.h"
#include "support/started_editor.h"
#include "system/file_associations.h"
#include "system/freedesktop.h"
#include "system/registry.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdlib>
#include <utility>

namespace {

// Windows form --------------------------------------------------------------

class FakeRegistry : public Registry {
public:
    // Holds the accepted writes in call order with repeats kept, so tests can check both the order
    // and a second run.
    std::vector<std::pair<std::string, std::string>> written;
    std::string refuse; // a key that cannot be created
    // An empty result means success. A refused key returns an error and leaves no trace in the
    // record.
    std::optional<KilnError> setDefaultValue(const std::string& key,
                                             const std::string& value) override {
        if (key == refuse)
            return KilnError{error_code::PermissionDenied, "Permission denied: " + key};
        written.emplace_back(key, value);
        return std::nullopt;
    }
};

using Pairs = std::vector<std::pair<std::string, std::string>>;

TEST(WindowsAssociations, WritesTheFourKeysOfEachTypeInOrder) {
    FakeRegistry icons;
    // Registration returns an optional error, so EXPECT_FALSE here means that it succeeded.
    EXPECT_FALSE(registerWithRegistry(icons, FileKind::Icons, "C:\\Program Files\\Tools"));
    EXPECT_EQ(icons.written, (Pairs{{".ico", "icofile"},
                                    {"icofile", "Windows Icon"},
                                    {"icofile\\DefaultIcon", "%1"},
                                    {"icofile\\Shell\\Open\\Command",
                                     "\"C:\\Program Files\\Tools\\kilnedit.exe\" /open %1"}}));
    FakeRegistry cursors;
    // A drive root already ends in a backslash, and the command must not get a second one.
    EXPECT_FALSE(registerWithRegistry(cursors, FileKind::Cursors, "D:\\"));
    EXPECT_EQ(cursors.written,
              (Pairs{{".cur", "curfile"},
                     {"curfile", "Windows Cursor"},
                     {"curfile\\DefaultCursor", "%1"},
                     {"curfile\\Shell\\Open\\Command", "\"D:\\kilnedit.exe\" /open %1"}}));
}

// The quotes keep a folder with spaces together as one program path. The folder may come with or
// without a closing backslash and gives the same form of command.
TEST(WindowsAssociations, TheOpenCommandQuotesTheProgramAndLeavesThePlaceholderBare) {
    EXPECT_EQ(windowsOpenCommand("C:\\Program Files\\Tools"),
              "\"C:\\Program Files\\Tools\\kilnedit.exe\" /open %1");
    EXPECT_EQ(windowsOpenCommand("C:\\"), "\"C:\\kilnedit.exe\" /open %1");
    EXPECT_EQ(windowsOpenCommand("C:\\Tools\\"), "\"C:\\Tools\\kilnedit.exe\" /open %1");
}

TEST(WindowsAssociations, AKeyThatFailsIsSkippedAndReported) {
    FakeRegistry r;
    r.refuse = "icofile";
    const std::optional<KilnError> failed = registerWithRegistry(r, FileKind::Icons, "C:\\Kiln");
    ASSERT_TRUE(failed);
    EXPECT_EQ(failed->message(), "Error # 70 - Permission denied: icofile");
    // Four keys less the refused one. The last is the open command, which shows that the writes
    // went on after the failure.
    EXPECT_EQ(r.written.size(), 3u);
    EXPECT_EQ(r.written.back().first, "icofile\\Shell\\Open\\Command");
}

TEST(WindowsAssociations, RunningTwiceWritesTheSameKeysAndValues) {
    FakeRegistry once, twice;
    registerWithRegistry(once, FileKind::Cursors, "C:\\Kiln");
    registerWithRegistry(twice, FileKind::Cursors, "C:\\Kiln");
    registerWithRegistry(twice, FileKind::Cursors, "C:\\Kiln");
    // Each run makes four writes, so the first half of the double record is the first run and the
    // rest is the second.
    EXPECT_EQ(Pairs(twice.written.begin(), twice.written.begin() + 4), once.written);
    EXPECT_EQ(Pairs(twice.written.begin() + 4, twice.written.end()), once.written);
}

// Freedesktop form ----------------------------------------------------------

std::string readAll(const QString& path) {
    // A file that cannot be opened gives a marker text, which keeps it apart from an empty file
    // and makes a failed comparison readable.
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return "<missing>";
    return f.readAll().toStdString();
}

// Temporary XDG folders for what we write; of the system's, only the shared
// data (the MIME database) is seen.
struct Xdg {
    // Must stay before `folders`, whose initialiser calls dir.path(): members are initialised in
    // the order of their declaration. The folder and its contents go when the struct does.
    QTemporaryDir dir;
    XdgFolders folders{dir.path().toStdString() + "/data", dir.path().toStdString() + "/config"};
    QString entry() const {
        return QString::fromStdString(folders.dataHome) + "/applications/pixelkiln.desktop";
    }
    QString mimeapps() const {
        return QString::fromStdString(folders.configHome) + "/mimeapps.list";
    }
    // The database that update-desktop-database builds from the entries in the folder.
    QString cache() const {
        return QString::fromStdString(folders.dataHome) + "/applications/mimeinfo.cache";
    }

    QProcessEnvironment environment() const {
        // Starts from the real environment so that the tools still find PATH and the like; only
        // what could let the user's own settings in is replaced.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_DATA_HOME", QString::fromStdString(folders.dataHome));
        env.insert("XDG_CONFIG_HOME", QString::fromStdString(folders.configHome));
        // The system's MIME database stays visible, as on every desktop: xdg-mime
        // reads a file's type through it when libfile-mimeinfo-perl is there.
        env.insert("XDG_DATA_DIRS", dir.path() + "/nothing:/usr/local/share:/usr/share");
        // Names a folder that is never created, so system-wide defaults cannot answer in place of
        // the ones under test.
        env.insert("XDG_CONFIG_DIRS", dir.path() + "/nothing");
        // No desktop environment: the tools take their generic, freedesktop path.
        for (const char* v : {"XDG_CURRENT_DESKTOP", "DESKTOP_SESSION", "KDE_FULL_SESSION",
                              "GNOME_DESKTOP_SESSION_ID", "XDG_MENU_PREFIX", "BROWSER"})
            env.remove(v);
        return env;
    }
    // Runs a program to its end; its standard output, trimmed.
    std::string run(const QString& program, const QStringList& args,
                    QProcessEnvironment env) const {
        // The checks are EXPECT, not ASSERT, because an ASSERT can only be used in a function that
        // returns void. After a failed check the output is still returned and the test goes on.
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(program, args);
        EXPECT_TRUE(p.waitForFinished(30000)) << program.toStdString();
        EXPECT_EQ(p.exitCode(), 0)
            << program.toStdString() << ": " << p.readAllStandardError().toStdString();
        return p.readAllStandardOutput().trimmed().toStdString();
    }
};

TEST(FreedesktopAssociations, TheExecLineQuotesOnlyWhatNeedsIt) {
    struct Case {
        const char* path;
        const char* exec;
    };
    // Two layers of escaping meet here. Inside quotes a dollar sign, a quote or a backslash gets a
    // backslash before it; then the desktop file's string rules double each backslash. So $
    // becomes \\$ in the file, and one backslash becomes four. A percent sign is doubled, since a
    // single one starts a field code such as %f, and needs no quotes. The C++ literals escape all
    // of this once more.
    const Case cases[] = {
        {"/usr/bin/kilnedit", "/usr/bin/kilnedit /open %f"},
        {"/opt/My Tools/kilnedit", "\"/opt/My Tools/kilnedit\" /open %f"},
        {"/opt/a$b/kilnedit", "\"/opt/a\\\\$b/kilnedit\" /open %f"},
        {"/opt/a\"b/kilnedit", "\"/opt/a\\\\\"b/kilnedit\" /open %f"},
        {"/opt/100%/kilnedit", "/opt/100%%/kilnedit /open %f"},
        {"/opt/back\\slash/kilnedit", "\"/opt/back\\\\\\\\slash/kilnedit\" /open %f"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(desktopExec(c.path), c.exec) << c.path;
}

TEST(FreedesktopAssociations, WritesAValidEntryTheDatabaseAndTheDefault) {
    Xdg x;
    ASSERT_FALSE(registerWithFreedesktop(FileKind::Icons, x.folders, "/opt/pixelkiln/kilnedit"));
    const std::string entry = readAll(x.entry());
    // The line breaks on both sides make this match a whole line, so a longer Exec value would not
    // pass.
    EXPECT_NE(entry.find("\nExec=/opt/pixelkiln/kilnedit /open %f\n"), std::string::npos) << entry;
    EXPECT_NE(entry.find("\nMimeType=image/vnd.microsoft.icon;\n"), std::string::npos) << entry;
    // It takes the place of an installed pixelkiln.desktop, menu item and icon.
    EXPECT_NE(entry.find("\nIcon=pixelkiln\n"), std::string::npos) << entry;
    EXPECT_EQ(entry.find("NoDisplay"), std::string::npos) << entry;
    // The validator must print nothing on its standard output, on top of the exit code 0 that run
    // checks.
    EXPECT_EQ(x.run("desktop-file-validate", {x.entry()}, x.environment()), "");
    EXPECT_NE(readAll(x.cache()).find("image/vnd.microsoft.icon=pixelkiln.desktop;"),
              std::string::npos);
    EXPECT_EQ(readAll(x.mimeapps()),
              "[Default Applications]\nimage/vnd.microsoft.icon=pixelkiln.desktop\n");

    // Cursors too: the entry now lists both, the default list both.
    ASSERT_FALSE(registerWithFreedesktop(FileKind::Cursors, x.folders, "/opt/pixelkiln/kilnedit"));
    // The second registration must keep the type the first one wrote; an entry rewritten for
    // cursors alone would lose the icons.
    EXPECT_NE(readAll(x.entry()).find("\nMimeType=image/vnd.microsoft.icon;image/x-win-bitmap;\n"),
              std::string::npos);
    EXPECT_EQ(readAll(x.mimeapps()), "[Default Applications]\n"
                                     "image/vnd.microsoft.icon=pixelkiln.desktop\n"
                                     "image/x-win-bitmap=pixelkiln.desktop\n");
}

TEST(FreedesktopAssociations, RunningTwiceLeavesTheSameFiles) {
    for (FileKind kind : {FileKind::Icons, FileKind::Cursors}) {
        // Each kind starts from empty folders, so the second call is the only thing that could
        // change the files.
        Xdg x;
        ASSERT_FALSE(registerWithFreedesktop(kind, x.folders, "/opt/pixelkiln/kilnedit"));
        const std::string entry = readAll(x.entry()), mimeapps = readAll(x.mimeapps()),
                          cache = readAll(x.cache());
        ASSERT_FALSE(registerWithFreedesktop(kind, x.folders, "/opt/pixelkiln/kilnedit"));
        EXPECT_EQ(readAll(x.entry()), entry);
        EXPECT_EQ(readAll(x.mimeapps()), mimeapps);
        EXPECT_EQ(readAll(x.cache()), cache);
        EXPECT_EQ(QDir(QString::fromStdString(x.folders.dataHome) + "/applications")
                      .entryList(QDir::Files)
                      .size(),
                  2); // the entry and the database, nothing left beside them
    }
}

TEST(FreedesktopAssociations, OtherDefaultsAndGroupsInMimeappsListStay) {
    struct Case {
        const char* name;
        const char* before;
        const char* after;
    };
    // `before` and `after` are whole file texts. They fix that a missing group is added at the end
    // after a blank line, that an existing key is replaced where it stands even with spaces round
    // its equals sign, and that a new key goes straight after the group's last entry, before the
    // blank line. The last case guards against comparing only the start of a key.
    const Case cases[] = {
        {"empty", "", "[Default Applications]\nimage/x-win-bitmap=pixelkiln.desktop\n"},
        {"another group only", "[Added Associations]\ntext/plain=ed.desktop;\n",
         "[Added Associations]\ntext/plain=ed.desktop;\n\n[Default Applications]\n"
         "image/x-win-bitmap=pixelkiln.desktop\n"},
        {"an older default replaced",
         "[Default Applications]\nimage/png=viewer.desktop\nimage/x-win-bitmap = gimp.desktop\n"
         "\n[Added Associations]\nimage/png=viewer.desktop;\n",
         "[Default Applications]\nimage/png=viewer.desktop\nimage/x-win-bitmap=pixelkiln.desktop\n"
         "\n[Added Associations]\nimage/png=viewer.desktop;\n"},
        {"added after the group's last line",
         "# mine\n[Default Applications]\nimage/png=viewer.desktop\n\n[Removed Associations]\n",
         "# mine\n[Default Applications]\nimage/png=viewer.desktop\n"
         "image/x-win-bitmap=pixelkiln.desktop\n\n[Removed Associations]\n"},
        {"a default of a longer type left alone",
         "[Default Applications]\nimage/x-win-bitmap-extra=x.desktop\n",
         "[Default Applications]\nimage/x-win-bitmap-extra=x.desktop\n"
         "image/x-win-bitmap=pixelkiln.desktop\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(withDefaultApplication(c.before, "image/x-win-bitmap", "pixelkiln.desktop"),
                  c.after)
            << c.name;
}

TEST(FreedesktopAssociations, XdgMimeNamesOurEntryAndXdgOpenStartsTheProgramWithTheFile) {
    Xdg x;
    // A stub in place of the editor records the arguments it was given.
    const QString record = x.dir.path() + "/arguments.txt";
    const QString stub = x.dir.path() + "/bin/kilnedit";
    ASSERT_TRUE(QDir().mkpath(x.dir.path() + "/bin"));
    {
        // The inner block closes the file before anything runs it. Until then the script might not
        // be fully written, and a file open for writing cannot be executed on Linux.
        QFile f(stub);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The script writes each argument on a line of its own, so a file name split at its spaces
        // would show up as extra lines.
        f.write(("#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + record + "'\n").toUtf8());
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // With the stub given as the program, the entry's Exec line starts it instead of an editor.
    ASSERT_FALSE(registerWithFreedesktop(FileKind::Icons, x.folders, stub.toStdString()));
    ASSERT_FALSE(registerWithFreedesktop(FileKind::Cursors, x.folders, stub.toStdString()));

    QProcessEnvironment env = x.environment();
    EXPECT_EQ(x.run("xdg-mime", {"query", "default", "image/vnd.microsoft.icon"}, env),
              "pixelkiln.desktop");
    EXPECT_EQ(x.run("xdg-mime", {"query", "default", "image/x-win-bitmap"}, env),
              "pixelkiln.desktop");

    // xdg-open looks for an opener only when a display is named; it never
    // connects to it on this path.
    env.insert("DISPLAY", ":0");
    ASSERT_TRUE(QDir().mkpath(x.dir.path() + "/My Icons"));
    struct File {
        const char* name;
        IconType type;
    };
    // Both the folder and the file names contain spaces, to show that %f arrives as one argument.
    for (const File& file : {File{"/My Icons/a b.ico", IconType::Icon24},
                             File{"/My Icons/the arrow.cur", IconType::Cursor}}) {
        const QString path = x.dir.path() + file.name;
        // Real icon and cursor contents are written because the type may be read from the bytes
        // and not only from the extension.
        ASSERT_FALSE(
            fileio::writeFile(path.toStdString(), savedFileBytes(sampleIcon(), file.type)));
        // Without this the second file could pass on the record of the first; now a stub that
        // never started leaves "<missing>".
        QFile::remove(record);
        x.run("xdg-open", {path}, env);
        EXPECT_EQ(readAll(record), "/open\n" + path.toStdString() + "\n") << file.name;
    }
}

TEST(FreedesktopAssociations, AFolderThatCannotBeWrittenIsAnError) {
    Xdg x;
    // A file where a folder should be: no user, not even root, can create it.
    const std::string blocker = x.dir.path().toStdString() + "/blocker";
    ASSERT_FALSE(fileio::writeFile(blocker, Bytes{1}));
    // Only the data folder is bad here and the config folder is good; further down it is the other
    // way round, so each failure is seen alone.
    const XdgFolders badData{blocker + "/data", x.folders.configHome};
    const std::optional<KilnError> failed =
        registerWithFreedesktop(FileKind::Icons, badData, "/opt/pixelkiln/kilnedit");
    ASSERT_TRUE(failed);
    // Searching backwards from position 0 can match only at the start, so this asks whether the
    // message begins with the text.
    EXPECT_EQ(failed->message().rfind("Error # ", 0), 0u);
    EXPECT_NE(failed->description.find("blocker"), std::string::npos) << failed->description;

    const XdgFolders badConfig{x.folders.dataHome, blocker + "/config"};
    EXPECT_TRUE(registerWithFreedesktop(FileKind::Icons, badConfig, "/opt/pixelkiln/kilnedit"));
}

TEST(FreedesktopAssociations, AMissingToolIsAnError) {
    // A program that cannot be started gives error 53 with its name in the description.
    const std::optional<KilnError> missing = runProgram("pixelkiln-no-such-tool", {"/tmp"});
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->number, 53);
    EXPECT_NE(missing->description.find("pixelkiln-no-such-tool"), std::string::npos);

    // A program that starts but ends with a code other than 0 is an error too, and what it wrote
    // on standard error goes into the description.
    const std::optional<KilnError> failing = runProgram("sh", {"-c", "echo broken >&2; exit 3"});
    ASSERT_TRUE(failing);
    EXPECT_NE(failing->description.find("broken"), std::string::npos);

    Xdg x;
    // Stands in for the function that runs programs, so a missing tool can be tested on a machine
    // that has it. The message expected below also shows which tool was asked for.
    const RunProgram absent = [](const std::string& program, const std::vector<std::string>&) {
        return std::optional<KilnError>(KilnError{53, "File not found: " + program});
    };
    const std::optional<KilnError> failed =
        registerWithFreedesktop(FileKind::Icons, x.folders, "/opt/pixelkiln/kilnedit", absent);
    ASSERT_TRUE(failed);
    EXPECT_EQ(failed->message(), "Error # 53 - File not found: update-desktop-database");
}

TEST(FreedesktopAssociations, TheProgramsPathMustBeKnown) {
    Xdg x;
    // An empty path and a bare name are both refused, as neither says in which folder the program
    // lies. The last check shows that no entry was left behind.
    EXPECT_TRUE(registerWithFreedesktop(FileKind::Icons, x.folders, ""));
    EXPECT_TRUE(registerWithFreedesktop(FileKind::Icons, x.folders, "kilnedit"));
    EXPECT_FALSE(QFile::exists(x.entry()));
}

// The menu commands ---------------------------------------------------------

// Points the XDG variables at temporary folders for the life of a test.
struct XdgEnvironment {
    Xdg x;
    // An optional keeps a variable that was not set apart from one set to an empty text, so the
    // destructor can unset the first and put back the second.
    std::optional<std::string> data, config;
    XdgEnvironment() {
        // The old values are copied into strings before setenv runs, because a pointer from getenv
        // need not stay valid after the environment changes.
        if (const char* d = std::getenv("XDG_DATA_HOME"))
            data = d;
        if (const char* c = std::getenv("XDG_CONFIG_HOME"))
            config = c;
        setenv("XDG_DATA_HOME", x.folders.dataHome.c_str(), 1);
        setenv("XDG_CONFIG_HOME", x.folders.configHome.c_str(), 1);
    }
    // The variables are restored before the member `x` removes its folders, since members are
    // destroyed after the destructor's body.
    ~XdgEnvironment() {
        data ? setenv("XDG_DATA_HOME", data->c_str(), 1) : unsetenv("XDG_DATA_HOME");
        config ? setenv("XDG_CONFIG_HOME", config->c_str(), 1) : unsetenv("XDG_CONFIG_HOME");
    }
};

TEST(AssociationCommands, AskFirstAndWriteNothingOnNo) {
    // Pairs a menu command with the exact question it must ask and the MIME type it must register.
    struct Case {
        void (*click)(Editor&);
        Message question;
        const char* type;
    };
    const Case cases[] = {
        {mnuAssoc_Click,
         {"This option will associate Window Icon (.ico) files with this program so that double "
          "clicking any ico file will open it in this program. Is that what you want to do?",
          "Associate icon files", Buttons::YesNo, MessageIcon::Question},
         "image/vnd.microsoft.icon"},
        {mnuCurAssoc_Click,
         {"This option will associate Window Cursor (.cur) files with this program so that "
          "double clicking any cur file will open it in this program. Is that what you want to "
          "do?",
          "Associate cursor files", Buttons::YesNo, MessageIcon::Question},
         "image/x-win-bitmap"},
    };
    for (const Case& c : cases) {
        // Declared before the editor, so the variables already point at the temporary folders when
        // the editor starts and still do when it is destroyed.
        XdgEnvironment env;
        StartedEditor t;
        // An absolute path is needed for the registration to be accepted; the program itself need
        // not exist.
        t.e.paths.programPath = "/opt/pixelkiln/kilnedit";
        t.dialogs.answers = {Answer::No};
        c.click(t.e);
        // The whole message is compared: text, title, buttons and icon. One entry also means that
        // nothing was shown after the answer No.
        EXPECT_EQ(t.dialogs.shown, std::vector<Message>{c.question});
        EXPECT_FALSE(QFile::exists(env.x.entry()));
        EXPECT_FALSE(QFile::exists(env.x.mimeapps()));

        t.dialogs.answers = {Answer::Yes};
        c.click(t.e);
        // The list still holds the question from the first click, so two entries are the two
        // questions and no further message.
        EXPECT_EQ(t.dialogs.shown.size(), 2u) << "success is silent";
        EXPECT_NE(readAll(env.x.mimeapps()).find(std::string(c.type) + "=pixelkiln.desktop"),
                  std::string::npos);
    }
}

TEST(AssociationCommands, AFailureIsShownAsAnErrorMessage) {
    XdgEnvironment env;
    StartedEditor t;
    t.e.paths.programPath = "/opt/pixelkiln/kilnedit";
    const std::string blocker = env.x.dir.path().toStdString() + "/blocker";
    ASSERT_FALSE(fileio::writeFile(blocker, Bytes{1}));
    // Replaces the value XdgEnvironment set. Its destructor still restores the original, which it
    // saved before.
    setenv("XDG_DATA_HOME", (blocker + "/data").c_str(), 1);
    t.dialogs.answers = {Answer::Yes};
    mnuAssoc_Click(t.e);
    // The question comes first and the error second, so the error is at index 1.
    ASSERT_EQ(t.dialogs.shown.size(), 2u);
    EXPECT_EQ(t.dialogs.shown[1].text.rfind("Error # ", 0), 0u) << t.dialogs.shown[1].text;
    EXPECT_EQ(t.dialogs.shown[1].title, "Pixelkiln");
    EXPECT_EQ(t.dialogs.shown[1].buttons, Buttons::Ok);
}

} // namespace
