// kilntheme's Windows scheme as Windows takes it, through Wine: setupapi
// installs install.inf as the Install command of its context menu does, the
// registry then names a file for every role the theme has and the system's
// own cursor for every other, and the loader reads each file at each size
// with its hot spot. uninstall.inf takes it away again: the files, the
// emptied folder, and the registry's names of them, the system's scheme back
// in force.
#include "codec/icon/icon_type.h"
#include "codec/picture/png_encoder.h"

#include "support/animated_frames.h"
#include "support/argb.h"
#include "support/run_program.h"
#include "support/temp_folder.h"
#include "support/wine_suite.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using testfiles::TempFolder;
using testfiles::writeBytes;

Bitmap design(int seed) {
    Bitmap b(32, 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            b.at(x, y) = (x + 2 * y + seed) % 7 == 0 ? TransparentColor
                                                     : RGB(7 * x + seed, 8 * y, 50 * seed);
    return b;
}

struct Role {
    const char* name; // the registry value
    const char* file; // in the scheme
    Bitmap picture;
    HotSpot hotSpot;
    // The sizes the loader is asked for: each call of Wine takes seconds.
    std::vector<int> sizes;
};

class ThemeInWine : public WineSuite {};

// Windows' own scheme, as Windows sets it and reg prints it.
const std::map<std::string, std::string> systemCursors = {
    {"Arrow", "%SystemRoot%\\cursors\\aero_arrow.cur"},
    {"Help", "%SystemRoot%\\cursors\\aero_helpsel.cur"},
    {"AppStarting", "%SystemRoot%\\cursors\\aero_working.ani"},
    {"Wait", "%SystemRoot%\\cursors\\aero_busy.ani"},
    {"Crosshair", ""},
    {"IBeam", ""},
    {"NWPen", "%SystemRoot%\\cursors\\aero_pen.cur"},
    {"No", "%SystemRoot%\\cursors\\aero_unavail.cur"},
    {"SizeNS", "%SystemRoot%\\cursors\\aero_ns.cur"},
    {"SizeWE", "%SystemRoot%\\cursors\\aero_ew.cur"},
    {"SizeNWSE", "%SystemRoot%\\cursors\\aero_nwse.cur"},
    {"SizeNESW", "%SystemRoot%\\cursors\\aero_nesw.cur"},
    {"SizeAll", "%SystemRoot%\\cursors\\aero_move.cur"},
    {"UpArrow", "%SystemRoot%\\cursors\\aero_up.cur"},
    {"Hand", "%SystemRoot%\\cursors\\aero_link.cur"},
    {"Pin", "%SystemRoot%\\cursors\\aero_pin.cur"},
    {"Person", "%SystemRoot%\\cursors\\aero_person.cur"},
};

TEST_F(ThemeInWine, InstallInfPutsEveryRoleInUseAndTheLoaderReadsIt) {
    const Role roles[] = {{"Arrow", "Arrow.cur", design(1), {3, 5}, {32, 48, 64}},
                          {"Hand", "Hand.cur", design(2), {7, 9}, {48}},
                          {"IBeam", "IBeam.cur", design(3), {15, 16}, {64}}};
    TempFolder source, out;
    writeBytes(source.path / "Arrow.cur",
               savedFileBytes(roles[0].picture, IconType::Cursor, roles[0].hotSpot));
    writeBytes(source.path / "pointer.png", encodePng(maskedDesign(roles[1].picture)));
    const std::string hot = "pointer 7 9\n";
    writeBytes(source.path / "hotspots", Bytes(hot.begin(), hot.end()));
    writeBytes(source.path / "xterm.cur",
               savedFileBytes(roles[2].picture, IconType::Cursor, roles[2].hotSpot));
    const std::string name = "Kiln Wine";
    const ProgramRun made =
        runProgram(KILNTHEME_PATH, {source.path.string(), "--name", name, "--out-dir",
                                    out.path.string(), "--windows", "--sizes", "32,48,64"});
    ASSERT_EQ(made.exitCode, 0) << made.err;
    const fs::path scheme = out.path / (name + "-windows");

    // Another scheme in force before, with cursors for roles this theme lacks.
    for (const char* role : {"Help", "Pin"}) {
        const ProgramRun set = wine->run({"reg", "add", "HKCU\\Control Panel\\Cursors", "/v", role,
                                          "/t", "REG_EXPAND_SZ", "/d", "C:\\Other\\x.cur", "/f"});
        ASSERT_EQ(set.exitCode, 0) << set.err;
    }
    const ProgramRun installed = installInfInWine(*wine, scheme / "install.inf");
    ASSERT_EQ(installed.exitCode, 0) << installed.err;
    std::string regError;
    const auto values = regQueryInWine(*wine, "HKCU\\Control Panel\\Cursors", regError);
    ASSERT_TRUE(values) << regError;
    std::map<std::string, WineRegValue> byName;
    for (const WineRegValue& v : *values)
        byName[v.name] = v;
    EXPECT_EQ(byName["(Default)"].data, name);
    // The other scheme's cursors are gone: the system's own are in their place.
    for (const char* role : {"Help", "Pin", "Crosshair"}) {
        SCOPED_TRACE(role);
        ASSERT_EQ(byName.count(role), 1u);
        EXPECT_EQ(byName[role].type, "REG_EXPAND_SZ");
        EXPECT_EQ(byName[role].data, systemCursors.at(role));
    }
    const std::string folder = "C:\\windows\\Cursors\\" + name + "\\";
    for (const Role& r : roles) {
        SCOPED_TRACE(r.name);
        ASSERT_EQ(byName.count(r.name), 1u);
        EXPECT_EQ(byName[r.name].type, "REG_EXPAND_SZ");
        EXPECT_EQ(byName[r.name].data, folder + r.file);
        const fs::path file = wine->driveC() / "windows" / "Cursors" / name / r.file;
        ASSERT_TRUE(fs::is_regular_file(file));
        for (const int size : r.sizes) {
            SCOPED_TRACE(size);
            std::string error;
            const auto image = loadImageInWine(*wine, file, WineImageKind::Cursor, size, error);
            ASSERT_TRUE(image) << error;
            EXPECT_EQ(image->width, size);
            EXPECT_EQ(image->hotX, r.hotSpot.x * size / 32);
            EXPECT_EQ(image->hotY, r.hotSpot.y * size / 32);
            int wrong = 0;
            for (int y = 0; y < size; ++y)
                for (int x = 0; x < size; ++x) {
                    const std::uint32_t want = argbOf(
                        r.picture.at((2 * x + 1) * 32 / (2 * size), (2 * y + 1) * 32 / (2 * size)));
                    const std::uint32_t got = image->argb(x, y);
                    wrong += want == 0 ? (got >> 24) != 0 : got != want;
                }
            EXPECT_EQ(wrong, 0);
        }
    }
    const auto schemes = regQueryInWine(*wine, "HKCU\\Control Panel\\Cursors\\Schemes", regError);
    ASSERT_TRUE(schemes) << regError;
    ASSERT_EQ(schemes->size(), 1u);
    EXPECT_EQ((*schemes)[0].name, name);
    EXPECT_EQ((*schemes)[0].data,
              folder + "Arrow.cur,,,,," + folder + "IBeam.cur,,,,,,,,," + folder + "Hand.cur,,");

    const ProgramRun removed = installInfInWine(*wine, scheme / "uninstall.inf");
    ASSERT_EQ(removed.exitCode, 0) << removed.err;
    EXPECT_FALSE(fs::exists(wine->driveC() / "windows" / "Cursors" / name));
    EXPECT_TRUE(fs::is_directory(wine->driveC() / "windows" / "Cursors"));
    const auto after = regQueryInWine(*wine, "HKCU\\Control Panel\\Cursors\\Schemes");
    EXPECT_TRUE(!after || after->empty());
    const auto restored = regQueryInWine(*wine, "HKCU\\Control Panel\\Cursors");
    ASSERT_TRUE(restored);
    std::map<std::string, WineRegValue> now;
    for (const WineRegValue& v : *restored)
        now[v.name] = v;
    EXPECT_EQ(now["(Default)"].data, "Windows Default");
    EXPECT_EQ(now["Scheme Source"].data, "0x2");
    EXPECT_EQ(now.size(), systemCursors.size() + 2);
    for (const auto& [role, path] : systemCursors) {
        SCOPED_TRACE(role);
        EXPECT_EQ(now[role].type, "REG_EXPAND_SZ");
        EXPECT_EQ(now[role].data, path);
    }
}

// A folder that holds a file the scheme did not put there is the user's:
// uninstall.inf removes its own files and leaves the folder with that file.
TEST_F(ThemeInWine, UninstallLeavesAFolderThatHoldsOtherFiles) {
    TempFolder source, out;
    writeBytes(source.path / "Arrow.cur",
               savedFileBytes(design(4), IconType::Cursor, HotSpot{1, 1}));
    const std::string name = "Kiln Kept";
    const ProgramRun made =
        runProgram(KILNTHEME_PATH, {source.path.string(), "--name", name, "--out-dir",
                                    out.path.string(), "--windows", "--sizes", "32"});
    ASSERT_EQ(made.exitCode, 0) << made.err;
    const fs::path scheme = out.path / (name + "-windows");
    ASSERT_EQ(installInfInWine(*wine, scheme / "install.inf").exitCode, 0);
    const fs::path folder = wine->driveC() / "windows" / "Cursors" / name;
    writeBytes(folder / "mine.cur", Bytes(4, 1));
    ASSERT_EQ(installInfInWine(*wine, scheme / "uninstall.inf").exitCode, 0);
    EXPECT_FALSE(fs::exists(folder / "Arrow.cur"));
    EXPECT_TRUE(fs::is_regular_file(folder / "mine.cur"));
}

// An animated role becomes an .ani of our own writing, which Windows' loader
// reads as its first frame, at each size with that frame's hot spot. The
// source is an .ani fixture made by another writer.
TEST_F(ThemeInWine, AnAnimatedRoleIsAnAniTheLoaderReads) {
    TempFolder source, out;
    fs::copy_file(fs::path(KILN_TEST_DATA) / "valid" / "ani_two_frames_rate.ani",
                  source.path / "wait.ani");
    const std::string name = "Kiln Busy";
    const ProgramRun made =
        runProgram(KILNTHEME_PATH, {source.path.string(), "--name", name, "--out-dir",
                                    out.path.string(), "--windows", "--sizes", "32,64"});
    ASSERT_EQ(made.exitCode, 0) << made.err;
    const fs::path file = out.path / (name + "-windows") / "Wait.ani";
    ASSERT_TRUE(fs::is_regular_file(file));
    for (const int size : {32, 64}) {
        SCOPED_TRACE(size);
        std::string error;
        const auto image = loadImageInWine(*wine, file, WineImageKind::Cursor, size, error);
        ASSERT_TRUE(image) << error;
        ASSERT_EQ(image->width, size);
        EXPECT_EQ(image->hotX, animated_frames::hotSpot(0, size).x);
        EXPECT_EQ(image->hotY, animated_frames::hotSpot(0, size).y);
        const int k = size / 32;
        int wrong = 0;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                const std::uint32_t want = argbOf(animated_frames::pixel(0, 32, x / k, y / k));
                const std::uint32_t got = image->argb(x, y);
                wrong += want == 0 ? (got >> 24) != 0 : got != want;
            }
        EXPECT_EQ(wrong, 0);
    }
}

} // namespace
