// kilnconv with a Windows program or library as its input: the icon that
// Extract puts into the edit image, written as Save As writes it.
#include "codec/icon/icon_type.h"
#include "iconfile/icon_test_files.h"
#include "import/file_icon.h"
#include "support/kilnconv.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace testicons;

namespace {

const std::string Programs = std::string(KILN_TEST_DATA) + "/programs/";

TEST(KilnconvPrograms, ConvertsTheIconExtractShows) {
    TempFolder dir;
    // groups32.exe: a named group first; ids64.dll: PE32+; nearest.exe: only a
    // 24 x 32 image, which Extract scales to 32 x 32.
    for (const char* program : {"groups32.exe", "ids64.dll", "nearest.exe"}) {
        KilnError error;
        const std::optional<FileIcon> shown = IconOfFile(Programs + program, error);
        ASSERT_TRUE(shown) << program << ": " << error.message();
        ASSERT_EQ(shown->source, FileIconSource::Program) << program;
        const struct {
            const char* output;
            std::vector<std::string> extra;
            IconType type;
        } rows[] = {{"a.ico", {}, IconType::Icon24},
                    {"b.ico", {"--type", "ico4"}, IconType::Icon16}};
        for (const auto& r : rows) {
            const std::string out = dir.file(r.output);
            std::vector<std::string> args{Programs + program, out};
            args.insert(args.end(), r.extra.begin(), r.extra.end());
            const ProgramRun run = kilnconv(args);
            ASSERT_EQ(run.exitCode, 0) << program << ": " << run.err;
            EXPECT_EQ(readBytes(out), savedFileBytes(shown->image, r.type)) << program;
        }
    }
    // Recognised by content: a program under another name converts the same.
    const std::string renamed = dir.file("renamed.bin");
    std::filesystem::copy_file(Programs + "groups32.exe", renamed);
    ASSERT_EQ(kilnconv({renamed, dir.file("c.ico")}).exitCode, 0);
    KilnError error;
    const std::optional<FileIcon> shown = IconOfFile(Programs + "groups32.exe", error);
    ASSERT_TRUE(shown) << error.message();
    EXPECT_EQ(readBytes(dir.file("c.ico")), savedFileBytes(shown->image, IconType::Icon24));
}

TEST(KilnconvPrograms, AProgramWithoutAnIconOrDamagedIsAnInputError) {
    TempFolder dir;
    for (const char* program : {"noicon.exe", "bare.exe"}) {
        const ProgramRun run = kilnconv({Programs + program, dir.file("a.ico")});
        EXPECT_EQ(run.exitCode, 1) << program;
        EXPECT_EQ(run.err, "kilnconv: Error # 481 - Invalid picture: " + Programs + program +
                               ": the program holds no icon\n");
        EXPECT_FALSE(std::filesystem::exists(dir.file("a.ico")));
    }
    // Cut short in its headers: the PE reader's own fault.
    Bytes cut = readBytes(Programs + "groups32.exe");
    cut.resize(200);
    writeBytes(dir.file("cut.exe"), cut);
    const ProgramRun run = kilnconv({dir.file("cut.exe"), dir.file("b.ico")});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("Invalid file format: " + dir.file("cut.exe")), std::string::npos)
        << run.err;
}

} // namespace
