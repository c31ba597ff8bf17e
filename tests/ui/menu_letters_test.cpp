// The letters and names of the real window's menus and keys: no two items of
// one menu share an underlined letter (Alt+F, S must reach one item), every
// key in the Keyboard Shortcuts window says what it does, and File > Export
// Picture writes the image as a PNG that Pillow reads back.
#include "app/ui/shortcuts_window.h"
#include "platform/settings.h"
#include "support/icon_set_design.h"
#include "support/main_window.h"
#include "support/pillow.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <gtest/gtest.h>

#include <map>
#include <set>

namespace {

// The underlined letter of a menu text, upper case; none without one ("&&" is
// a plain ampersand).
QChar mnemonicOf(const QString& text) {
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '&')
            continue;
        if (text[i + 1] != '&')
            return text[i + 1].toUpper();
        ++i;
    }
    return {};
}

// Pairs of the design's own items that share a letter; they keep their texts.
const std::set<std::pair<QString, QString>> KeptClashes{
    {"&Associate program with Icon files (.ico)", "&Associate program with Cursor files (.cur)"},
};

// Texts of the items of `actions` reached by each letter, visible items only
// (a hidden one takes no key).
std::map<QChar, QStringList> itemsByLetter(const QList<QAction*>& actions) {
    std::map<QChar, QStringList> letters;
    for (const QAction* a : actions)
        if (!a->isSeparator() && a->isVisible())
            letters[mnemonicOf(a->text())] << a->text();
    return letters;
}

TEST(MenuLetters, NoTwoItemsOfOneMenuShareALetter) {
    MainWindow t({.ownFolder = true});
    // Every menu of the window, the context menu of a selection among them,
    // and the menu bar itself.
    const struct {
        const char* menu;
        int items; // at least this many, so an empty look-up cannot pass
    } rows[] = {
        {"mnuFile", 9},  {"MnuEdit", 9}, {"mnuOther", 6}, {"nmuEffects", 4},     {"mnuView", 1},
        {"mnuScale", 4}, {"mnuHelp", 3}, {"mnuPopUp", 4}, {"mnuRecentFiles", 0},
    };
    std::set<QString> covered;
    auto check = [](const QString& where, const QList<QAction*>& actions) {
        for (const auto& [letter, texts] : itemsByLetter(actions)) {
            if (letter.isNull() || texts.size() < 2)
                continue;
            const bool kept = texts.size() == 2 && KeptClashes.contains({texts[0], texts[1]});
            EXPECT_TRUE(kept) << where.toStdString() << ": " << QString(letter).toStdString()
                              << " in " << texts.join(" | ").toStdString();
        }
    };
    for (const auto& r : rows) {
        const QMenu* menu = t.find<QMenu>(r.menu);
        ASSERT_NE(menu, nullptr);
        EXPECT_GE(menu->actions().size(), r.items) << r.menu;
        check(r.menu, menu->actions());
        covered.insert(r.menu);
    }
    check("menu bar", t.w.menuBar()->actions());
    // Every menu the window names (Qt's own, such as the menu bar's overflow
    // menu, have no name).
    for (const QMenu* menu : t.w.findChildren<QMenu*>())
        EXPECT_TRUE(menu->objectName().isEmpty() || covered.contains(menu->objectName()))
            << "a menu the table lacks: " << menu->objectName().toStdString();

    // The letters of the items added beside the design's.
    const struct {
        const char* item;
        QChar letter;
    } ours[] = {
        {"mnuSave", 'S'},          {"mnuSaveCurrent", 'V'},   {"mnuExportXCursor", 'X'},
        {"mnuExportIconSet", 'I'}, {"mnuExportPicture", 'P'}, {"mnuSelectAll", 'S'},
    };
    for (const auto& f : ours)
        EXPECT_EQ(mnemonicOf(t.find<QAction>(f.item)->text()), f.letter) << f.item;
}

TEST(MenuLetters, EveryKeyInTheShortcutsWindowSaysWhatItDoes) {
    MainWindow t({.ownFolder = true});
    const QList<ShortcutRow> rows = shortcutRows(t.w);
    for (const ShortcutRow& r : rows)
        EXPECT_FALSE(r.command.trimmed().isEmpty())
            << r.group.toStdString() << ": " << r.keys.toStdString();
    for (const ShortcutRow& expected : {
             ShortcutRow{"Main window", "Left", "Move the floating picture one cell left"},
             ShortcutRow{"Main window", "Shift+Left", "Move the floating picture ten cells left"},
             ShortcutRow{"Main window", "Right", "Move the floating picture one cell right"},
             ShortcutRow{"Main window", "Up", "Move the floating picture one cell up"},
             ShortcutRow{"Main window", "Shift+Down", "Move the floating picture ten cells down"},
         })
        EXPECT_TRUE(rows.contains(expected)) << expected.keys.toStdString();
}

TEST(MenuLetters, ExportPictureFollowsExportIconSetAndWritesAPngWithAlpha) {
    MainWindow t({.ownFolder = true});
    QAction* item = t.find<QAction>("mnuExportPicture");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text(), "Export &Picture...");
    const QList<QAction*> file = t.find<QMenu>("mnuFile")->actions();
    const qsizetype at = file.indexOf(t.find<QAction>("mnuExportIconSet"));
    ASSERT_GE(at, 0);
    EXPECT_EQ(file.value(at + 1), item);

    const std::string caption = t.e().document.Caption;
    const Bitmap image = t.e().surfaces.picReal.image();
    t.dialogs.saves.push_back(FileChoice{t.file("sample"), 1});
    item->trigger();
    ASSERT_EQ(t.dialogs.saveRequests.size(), 1u);
    EXPECT_EQ(t.dialogs.saveRequests[0].title, "Export Picture");
    EXPECT_EQ(t.dialogs.saveRequests[0].filter, "PNG pictures (*.png)|*.png");
    EXPECT_TRUE(t.dialogs.shown.empty()) << t.dialogs.shown.front().text;
    EXPECT_EQ(t.e().document.Caption, caption);
    EXPECT_EQ(t.w.windowTitle().toStdString(), caption);
    EXPECT_EQ(GetSetting("ExportPictureDir"), t.dir.path().toStdString() + "/");

    if (!havePillow())
        GTEST_SKIP() << "python3-pil is not installed";
    const std::optional<PillowImage> png = readWithPillow(t.file("sample.png"));
    ASSERT_TRUE(png) << "no PNG written as sample.png";
    EXPECT_EQ(png->mode, "RGBA");
    ASSERT_EQ(png->width, image.width());
    ASSERT_EQ(png->height, image.height());
    std::vector<set_design::Rgba> want;
    int transparent = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            want.push_back(set_design::rgbaOf(image.at(x, y)));
            transparent += image.at(x, y) == TransparentColor;
        }
    EXPECT_GT(transparent, 0) << "the sample icon has transparent pixels to check";
    EXPECT_EQ(differingPixels(png->pixels, want), 0u);
}

} // namespace
