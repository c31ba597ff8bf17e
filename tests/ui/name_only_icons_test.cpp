// The file lists' icons and type names: each file shows the icon and the name
// of its MIME type as its name alone gives it, in whatever order the list asks
// and however many files of a type come before it.
#include "platform/qt/name_only_icons.h"

#include <QDir>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QMimeDatabase>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <sys/stat.h>
#include <vector>

namespace {

// A file name and the MIME type its name gives.
struct Named {
    const char* name;
    const char* mime;
};

const Named Files[] = {
    {"a.ico", "image/vnd.microsoft.icon"},
    {"B.ICO", "image/vnd.microsoft.icon"}, // extensions in any case
    {"c.cur", "image/x-win-bitmap"},
    {"d.png", "image/png"},
    {"e.jpg", "image/jpeg"},
    {"notes.txt", "text/plain"},
    {"data", "application/octet-stream"}, // no extension: plain data
    {"odd.zzqx", "application/octet-stream"},
    {"libx.so.1", "application/x-sharedlib"}, // found only by the slow patterns
    {"ls.1", "application/x-troff-man"},
    {"app.desktop", "application/x-desktop"},
    {"a.tar.gz", "application/x-compressed-tar"}, // the longer pattern wins
    {"b.gz", "application/gzip"},
    {"Makefile", "text/x-makefile"},
    {"main.c", "text/x-csrc"},
    {"main.C", "text/x-c++src"}, // a case-sensitive pattern
    {"README", "text/x-readme"},
};

// What a list should show for a file of MIME type `mimeName`, worked out
// afresh: the type's icon from the theme (else its generic icon, else the
// plain file icon) and its description.
struct Shown {
    QString iconName;
    QImage picture;
    QString type;
};

Shown expected(const QFileIconProvider& plain, const QString& mimeName) {
    const QMimeType mime = QMimeDatabase().mimeTypeForName(mimeName);
    const QIcon icon =
        QIcon::fromTheme(mime.iconName(), QIcon::fromTheme(mime.genericIconName(),
                                                           plain.icon(QFileIconProvider::File)));
    return {icon.name(), icon.pixmap(16, 16).toImage(),
            mime.comment().isEmpty() ? mime.name() : mime.comment()};
}

class NameOnlyIconsTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString theme;
    QStringList searchPaths;

    void SetUp() override {
        // As on a desktop: the system's icon folder (the offscreen platform
        // knows none) and a full icon theme to look each type's icon up in.
        theme = QIcon::themeName();
        searchPaths = QIcon::themeSearchPaths();
        QIcon::setThemeSearchPaths(searchPaths + QStringList{"/usr/share/icons"});
        QIcon::setThemeName("Adwaita");
        for (const Named& f : Files) {
            QFile file(dir.filePath(f.name));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << f.name;
        }
    }
    void TearDown() override {
        QIcon::setThemeName(theme);
        QIcon::setThemeSearchPaths(searchPaths);
    }

    QFileInfo info(const char* name) const { return QFileInfo(dir.filePath(name)); }
};

TEST_F(NameOnlyIconsTest, TheNameGivesTheType) {
    NameOnlyIcons icons;
    for (const Named& f : Files) {
        const QMimeType mime = QMimeDatabase().mimeTypeForName(f.mime);
        ASSERT_TRUE(mime.isValid()) << f.mime;
        EXPECT_EQ(icons.type(info(f.name)).toStdString(), mime.comment().toStdString()) << f.name;
    }
}

TEST_F(NameOnlyIconsTest, IconsComeFromTheTheme) {
    NameOnlyIcons icons;
    const struct {
        const char* file;
        const char* icon;
    } cases[] = {
        {"a.ico", "image-x-generic"},             // the type's generic icon
        {"notes.txt", "text-x-generic"},          // ditto
        {"libx.so.1", "application-x-sharedlib"}, // the type's own
    };
    for (const auto& c : cases)
        EXPECT_EQ(icons.icon(info(c.file)).name().toStdString(), c.icon) << c.file;
}

// The list asks for a file's icon and then its type; other callers may ask in
// any order. Every answer is the file's own, never the previous file's.
TEST_F(NameOnlyIconsTest, EveryOrderOfQuestionsGetsEachFilesOwnAnswers) {
    const QFileIconProvider plain;
    struct Order {
        const char* name;
        std::function<void(NameOnlyIcons&, const std::vector<QFileInfo>&, std::vector<QIcon>&,
                           std::vector<QString>&)>
            ask;
    };
    const Order orders[] = {
        {"icon then type",
         [](NameOnlyIcons& p, const auto& files, auto& icons, auto& types) {
             for (std::size_t i = 0; i < files.size(); ++i) {
                 icons[i] = p.icon(files[i]);
                 types[i] = p.type(files[i]);
             }
         }},
        {"type then icon",
         [](NameOnlyIcons& p, const auto& files, auto& icons, auto& types) {
             for (std::size_t i = 0; i < files.size(); ++i) {
                 types[i] = p.type(files[i]);
                 icons[i] = p.icon(files[i]);
             }
         }},
        {"all icons, then all types backwards",
         [](NameOnlyIcons& p, const auto& files, auto& icons, auto& types) {
             for (std::size_t i = 0; i < files.size(); ++i)
                 icons[i] = p.icon(files[i]);
             for (std::size_t i = files.size(); i-- > 0;)
                 types[i] = p.type(files[i]);
         }},
        {"each question twice",
         [](NameOnlyIcons& p, const auto& files, auto& icons, auto& types) {
             for (std::size_t i = 0; i < files.size(); ++i) {
                 (void)p.icon(files[i]);
                 icons[i] = p.icon(files[i]);
                 (void)p.type(files[i]);
                 types[i] = p.type(files[i]);
             }
         }},
    };
    std::vector<QFileInfo> files;
    for (const Named& f : Files)
        files.push_back(info(f.name));
    for (const Order& order : orders) {
        SCOPED_TRACE(order.name);
        NameOnlyIcons provider;
        std::vector<QIcon> icons(files.size());
        std::vector<QString> types(files.size());
        order.ask(provider, files, icons, types);
        for (std::size_t i = 0; i < files.size(); ++i) {
            const Shown want = expected(plain, Files[i].mime);
            EXPECT_EQ(icons[i].name().toStdString(), want.iconName.toStdString()) << Files[i].name;
            EXPECT_EQ(icons[i].pixmap(16, 16).toImage(), want.picture) << Files[i].name;
            EXPECT_EQ(types[i].toStdString(), want.type.toStdString()) << Files[i].name;
        }
    }
}

TEST_F(NameOnlyIconsTest, FoldersAndSpecialFilesKeepTheirOwnIcons) {
    const QFileIconProvider plain;
    NameOnlyIcons icons;
    ASSERT_TRUE(QDir(dir.path()).mkdir("sub.ico"));
    const QString fifo = dir.filePath("pipe.png");
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);

    EXPECT_EQ(icons.icon(info("sub.ico")).pixmap(16, 16).toImage(),
              plain.icon(QFileIconProvider::Folder).pixmap(16, 16).toImage());
    EXPECT_EQ(icons.type(info("sub.ico")), plain.type(info("sub.ico")));
    // The folder's name does not make it an icon file, nor the reverse.
    EXPECT_EQ(icons.type(info("a.ico")), expected(plain, "image/vnd.microsoft.icon").type);
    EXPECT_EQ(icons.type(QFileInfo(fifo)), "Special file");
    EXPECT_EQ(icons.icon(QFileInfo(fifo)).pixmap(16, 16).toImage(),
              plain.icon(QFileIconProvider::File).pixmap(16, 16).toImage());
    EXPECT_EQ(icons.icon(info("a.ico")).name().toStdString(), "image-x-generic");
}

} // namespace
