// A theme kilntheme wrote, in use on a real X server: the editor started
// with XCURSOR_THEME and XCURSOR_PATH naming it shows the theme's arrow over
// its window, at the size XCURSOR_SIZE asks, with the hot spot scaled. The
// server's cursor is read back through XFixes; xdotool finds the window and
// moves the pointer.
#include "codec/icon/icon_type.h"

#include "support/run_program.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

// Last: Xlib's macros would clash with the headers above.
#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>

extern char** environ;

namespace {

using namespace std::chrono_literals;
using testfiles::TempFolder;
using testfiles::writeBytes;

// A command's output without the line end it finishes with.
std::string output(const std::string& command) {
    std::string out = commandOutput(command);
    while (!out.empty() && (out.back() == '\n' || out.back() == ' '))
        out.pop_back();
    return out;
}

// An arrow no other theme draws: every pixel differs, a transparent band.
Bitmap arrow() {
    Bitmap b(32, 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            b.at(x, y) = x > y + 8 ? TransparentColor : RGB(8 * x, 255 - 8 * y, 99);
    return b;
}
constexpr HotSpot ArrowHot{5, 7};

unsigned long argbOf(Colour c) {
    if (c == TransparentColor)
        return 0;
    return 0xFF000000ul | static_cast<unsigned long>(redOf(c)) << 16 |
           static_cast<unsigned long>(greenOf(c)) << 8 | static_cast<unsigned long>(blueOf(c));
}

// The editor, started with `env` added to the test's environment, ended at
// the end of the scope.
class Editor {
public:
    explicit Editor(const std::vector<std::string>& env) {
        std::vector<std::string> all = env;
        for (char** e = environ; *e; ++e)
            all.emplace_back(*e);
        std::vector<char*> envp;
        for (std::string& s : all)
            envp.push_back(s.data());
        envp.push_back(nullptr);
        std::string program = KILNEDIT_PATH;
        char* argv[] = {program.data(), nullptr};
        if (::posix_spawn(&pid_, program.c_str(), nullptr, nullptr, argv, envp.data()) != 0)
            pid_ = -1;
    }
    ~Editor() {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    Editor(const Editor&) = delete;
    Editor& operator=(const Editor&) = delete;
    pid_t pid() const { return pid_; }

private:
    pid_t pid_ = -1;
};

TEST(ThemeOnX, TheEditorShowsTheThemesArrowAtTheSizeAsked) {
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr) << "needs an X server";
    TempFolder source, themes, home;
    writeBytes(source.path / "Arrow.cur", savedFileBytes(arrow(), IconType::Cursor, ArrowHot));
    const ProgramRun made =
        runProgram(KILNTHEME_PATH, {source.path.string(), "--name", "XvfbArrow", "--out-dir",
                                    themes.path.string(), "--sizes", "24,32,48"});
    ASSERT_EQ(made.exitCode, 0) << made.err;

    for (const int size : {32, 48}) {
        SCOPED_TRACE("XCURSOR_SIZE=" + std::to_string(size));
        const std::string h = home.path.string();
        Editor editor({"XCURSOR_THEME=XvfbArrow", "XCURSOR_PATH=" + themes.path.string(),
                       "XCURSOR_SIZE=" + std::to_string(size), "HOME=" + h,
                       "XDG_CONFIG_HOME=" + h + "/.config", "XDG_CACHE_HOME=" + h + "/.cache",
                       "XDG_DATA_HOME=" + h + "/.local/share", "QT_QPA_PLATFORM=xcb"});
        ASSERT_GT(editor.pid(), 0);
        std::string window;
        for (int i = 0; i < 200 && window.empty(); ++i) {
            window = output("xdotool search --onlyvisible --pid " + std::to_string(editor.pid()) +
                            " --name '^Pixelkiln' 2>/dev/null | head -n 1");
            if (window.empty())
                std::this_thread::sleep_for(50ms);
        }
        ASSERT_FALSE(window.empty()) << "the editor's window did not appear";
        // Over the menu bar, right of its last menu: the window's own arrow.
        output("xdotool mousemove --window " + window + " 400 8");

        XFixesCursorImage* image = nullptr;
        for (int i = 0; i < 100; ++i) {
            if (image)
                XFree(image);
            image = XFixesGetCursorImage(display);
            if (image && image->width == size && image->xhot == ArrowHot.x * size / 32)
                break;
            std::this_thread::sleep_for(50ms);
        }
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->width, size);
        EXPECT_EQ(image->height, size);
        EXPECT_EQ(image->xhot, ArrowHot.x * size / 32);
        EXPECT_EQ(image->yhot, ArrowHot.y * size / 32);
        if (image->width == size && image->height == size) {
            const Bitmap design = arrow();
            int wrong = 0;
            for (int y = 0; y < size; ++y)
                for (int x = 0; x < size; ++x)
                    wrong += (image->pixels[y * size + x] & 0xFFFFFFFFul) !=
                             argbOf(design.at((2 * x + 1) * 32 / (2 * size),
                                              (2 * y + 1) * 32 / (2 * size)));
            EXPECT_EQ(wrong, 0);
        }
        XFree(image);
    }
    XCloseDisplay(display);
}

} // namespace
