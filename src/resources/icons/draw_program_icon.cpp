// draw_program_icon: draws the program's own icon with the editor's tools,
// exactly as a user would (colours from the colour chooser, tools from the
// toolbar, drags on the zoomed view) and stores it with Save As as a 24-bit
// icon. Also writes the icon as it reads back, as a PNG for the desktop.
//
//   draw_program_icon ICO PNG
#include "app/editor.h"
#include "app/lifecycle.h"
#include "colours/colour_commands.h"
#include "iconfile/save_as.h"
#include "import/picture_loader.h"
#include "platform/settings.h"
#include "tools/dispatch.h"
#include "tools/selectors.h"
#include "tools/tool_table.h"

#include <QCoreApplication>
#include <QImage>
#include <QTemporaryDir>

#include <iostream>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

namespace {

// The user's side of the dialogs: the colour asked for next, and the path.
class ScriptedUser : public Dialogs {
public:
    Colour nextColour = Black;
    std::string savePath;
    Answer message(const Message& m) override {
        std::cerr << "draw_program_icon: unexpected message: " << m.text << "\n";
        return Answer::No;
    }
    std::optional<Colour> chooseColour(Colour) override { return nextColour; }
    std::optional<FileChoice> saveFile(const FileDialogRequest&) override {
        return FileChoice{savePath, 1}; // 24-bit icon
    }
    std::optional<FileChoice> openFile(const FileDialogRequest&) override { return std::nullopt; }
    std::optional<IconSetChoice> chooseIconSet(const IconSetRequest&) override {
        return std::nullopt;
    }
    std::optional<std::string> askSize(const SizeRequest&) override { return std::nullopt; }
};

class NoClipboard : public Clipboard {
public:
    bool hasBitmap() const override { return false; }
    std::optional<Bitmap> getBitmap() const override { return std::nullopt; }
    bool setBitmap(const Bitmap&) override { return false; }
};

class Drawing {
public:
    Drawing(Editor& e, ScriptedUser& user) : e_(e), user_(user) {}

    void colour(Colour c) {
        user_.nextColour = c;
        cmdMore_MouseDown(e_, mouse::Left);
    }
    void tool(ToolId t) { Toolbar1_ButtonClick(e_, toolSpec(t).button); }

    // A drag from the centre of one cell to the centre of another.
    void drag(int x0, int y0, int x1, int y1) {
        viewPress(e_, mouse::Left, centre(x0), centre(y0));
        viewMove(e_, mouse::Left, centre(x1), centre(y1));
        viewRelease(e_, mouse::Left, centre(x1), centre(y1));
    }
    // An ellipse centred on a cell, `w` and `h` pixels across (twice the
    // radii): the pointer moves that far from the press.
    void ellipse(int cx, int cy, int w, int h) {
        viewPress(e_, mouse::Left, centre(cx), centre(cy));
        viewMove(e_, mouse::Left, centre(cx) + 10 * w, centre(cy) + 10 * h);
        viewRelease(e_, mouse::Left, centre(cx) + 10 * w, centre(cy) + 10 * h);
    }
    // A pencil stroke through cells.
    void stroke(const std::vector<std::pair<int, int>>& cells) {
        viewPress(e_, mouse::Left, centre(cells.front().first), centre(cells.front().second));
        for (const auto& [x, y] : cells)
            viewMove(e_, mouse::Left, centre(x), centre(y));
        viewRelease(e_, mouse::Left, centre(cells.back().first), centre(cells.back().second));
    }
    void click(int x, int y) { stroke({{x, y}}); }

private:
    static double centre(int cell) { return cell * 10 + 5; }
    Editor& e_;
    ScriptedUser& user_;
};

// A beehive kiln of bricks on a stone plinth, its fire glowing in the arch,
// firing pixels out of its chimney.
void drawKiln(Drawing& d) {
    constexpr Colour BrickDark = RGB(104, 36, 22);
    constexpr Colour Brick = RGB(200, 86, 44);
    constexpr Colour BrickLight = RGB(232, 132, 80);
    constexpr Colour Mortar = RGB(150, 56, 30);
    constexpr Colour Stone = RGB(84, 74, 70);
    constexpr Colour StoneLight = RGB(128, 116, 110);
    constexpr Colour FireDark = RGB(48, 18, 12);
    constexpr Colour FireOrange = RGB(255, 136, 24);
    constexpr Colour FireYellow = RGB(255, 228, 88);

    // The chimney behind the dome.
    d.colour(Brick);
    d.tool(ToolId::FilledRect);
    d.drag(20, 5, 23, 14);
    d.colour(BrickDark);
    d.tool(ToolId::Rect);
    d.drag(20, 5, 23, 14);
    d.tool(ToolId::FilledRect);
    d.drag(19, 4, 24, 5);

    // The dome, a half ellipse standing on the plinth.
    d.colour(Brick);
    d.tool(ToolId::FilledCircle);
    d.ellipse(16, 27, 24, 30);
    d.colour(BrickDark);
    d.tool(ToolId::Circle);
    d.ellipse(16, 27, 24, 30);

    // Courses of bricks, the joints staggered.
    d.colour(Mortar);
    d.tool(ToolId::Line);
    d.drag(9, 16, 23, 16);
    d.drag(6, 20, 26, 20);
    d.drag(5, 24, 27, 24);
    for (const auto& [x, y0, y1] : std::vector<std::tuple<int, int, int>>{
             {16, 13, 15}, {12, 17, 19}, {20, 17, 19}, {9, 21, 23}, {16, 21, 23}, {23, 21, 23}})
        d.drag(x, y0, x, y1);
    // Light on the upper left of the dome.
    d.colour(BrickLight);
    d.tool(ToolId::Draw);
    d.stroke({{10, 14}, {11, 14}, {12, 14}});
    d.stroke({{7, 18}, {8, 18}});

    // The fire in its arch.
    d.colour(FireDark);
    d.tool(ToolId::FilledCircle);
    d.ellipse(16, 27, 10, 12);
    d.colour(FireOrange);
    d.ellipse(16, 28, 6, 8);
    d.colour(FireYellow);
    d.ellipse(16, 28, 2, 4);

    // The plinth.
    d.colour(Stone);
    d.tool(ToolId::FilledRect);
    d.drag(2, 28, 29, 31);
    d.colour(StoneLight);
    d.tool(ToolId::Line);
    d.drag(2, 28, 29, 28);

    // Pixels rising from the chimney.
    d.tool(ToolId::FilledRect);
    d.colour(RGB(232, 48, 48));
    d.drag(24, 1, 25, 2);
    d.colour(RGB(56, 120, 232));
    d.drag(18, 0, 19, 1);
    d.colour(RGB(64, 184, 80));
    d.drag(27, 3, 28, 4);
    d.colour(FireYellow);
    d.tool(ToolId::Draw);
    d.click(22, 2);
}

// The pixels as a PNG, TransparentColor fully transparent.
bool savePng(const Bitmap& b, const char* path) {
    QImage img(b.width(), b.height(), QImage::Format_ARGB32);
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x) {
            const Colour c = b.at(x, y);
            img.setPixel(x, y,
                         c == TransparentColor ? qRgba(0, 0, 0, 0)
                                               : qRgb(redOf(c), greenOf(c), blueOf(c)));
        }
    return img.save(path, "PNG");
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "Usage: draw_program_icon ICO PNG\n";
        return 2;
    }
    QCoreApplication app(argc, argv);
    QTemporaryDir settings;
    UseSettingsFolder(settings.path().toStdString()); // leaves the user's own alone

    ScriptedUser user;
    NoClipboard clipboard;
    Host host;
    Editor e(user, clipboard, host);
    Initialize(e);
    Load(e, "");
    mnuNew_Click(e);

    Drawing d(e, user);
    drawKiln(d);

    user.savePath = argv[1];
    if (mnuSave_Click(e) != SaveOutcome::Saved) {
        std::cerr << "draw_program_icon: the save failed\n";
        return 1;
    }
    KilnError error;
    const std::optional<Bitmap> saved = LoadPicture(argv[1], error);
    if (!saved || !savePng(*saved, argv[2])) {
        std::cerr << "draw_program_icon: cannot write " << argv[2] << "\n";
        return 1;
    }
    return 0;
}
