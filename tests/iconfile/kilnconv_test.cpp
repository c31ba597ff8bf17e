/*
 * Runs the kilnconv program as a separate process and checks its exit code, its messages and the
 * file it leaves behind. Conversions are compared with bytes that editorBytes makes in this
 * process through the loading, placing and saving functions, so the tool and the editor's save
 * path must agree. Exit code 0 is success, 1 a failure with a file and 2 a mistake in the
 * arguments.
 */
#include "iconfile/convert.h"
#include "iconfile/icon_test_files.h"
#include "import/picture_loader.h"

#include <QProcess>

#include <gtest/gtest.h>

using namespace testicons;

namespace {

const std::string Valid = std::string(KILN_TEST_DATA) + "/valid/";

struct Outcome {
    int exitCode;
    std::string out;
    std::string err;
};

Outcome kilnconv(const QStringList& args) {
    QProcess p;
    p.start(KILNCONV_PATH, args);
    // The limit is in milliseconds. The wait also fails when the program cannot be started; -1
    // matches none of the exit codes the tests expect.
    if (!p.waitForFinished(60000))
        return {-1, "", "did not finish"};
    return {p.exitCode(), p.readAllStandardOutput().toStdString(),
            p.readAllStandardError().toStdString()};
}

QString q(const std::string& s) {
    return QString::fromStdString(s);
}

Bytes editorBytes(const std::string& input, IconType type) {
    KilnError error;
    const auto picture = LoadPicture(input, error);
    // ASSERT_TRUE cannot be used in a function that returns a value, so a failed load is recorded
    // and the code goes on with an empty Bitmap.
    EXPECT_TRUE(picture) << error.message();
    return savedFileBytes(PlaceInEditImage(picture.value_or(Bitmap())), type);
}

TEST(Kilnconv, HelpAndUsageErrors) {
    const Outcome help = kilnconv({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    // Searching backwards from position 0 can match only there, so this tests that the output
    // begins with the usage line.
    EXPECT_EQ(help.out.rfind("Usage: kilnconv INPUT OUTPUT [--type ico24|ico8|ico4|ico1|cur]", 0),
              0u);
    const struct {
        QStringList args;
        const char* message;
    } rows[] = {
        {{}, "expected INPUT and OUTPUT"},
        {{"a.png"}, "expected INPUT and OUTPUT"},
        {{"a.png", "b.ico", "c.ico"}, "expected INPUT and OUTPUT"},
        {{"a.png", "b.png"}, "cannot tell the type from b.png; give --type"},
        {{"a.png", "b.ico", "--type", "ico2"}, "unknown type ico2"},
        {{"a.png", "b.ico", "--type"}, "--type needs a value"},
        {{"a.png", "b.ico", "--colour"}, "unknown option --colour"},
    };
    for (const auto& r : rows) {
        const Outcome run = kilnconv(r.args);
        // Code 2, not the 1 of a file error, shows that the arguments are judged before a.png is
        // opened.
        EXPECT_EQ(run.exitCode, 2) << r.message;
        EXPECT_NE(run.err.find(std::string("kilnconv: ") + r.message), std::string::npos)
            << run.err;
    }
}

TEST(Kilnconv, WritesTheBytesSaveAsWrites) {
    TempFolder dir;
    // With no option the extension picks the type, in either case of letters. An explicit type
    // wins over it, as ico8 does for c.ico, and may be given as two arguments or joined by an
    // equals sign.
    const struct {
        const char* input;
        const char* output;
        QStringList extra;
        IconType type;
    } rows[] = {
        {"pattern.png", "a.ico", {}, IconType::Icon24},
        {"pattern.png", "A.CUR", {}, IconType::Cursor},
        {"pattern_100x80.bmp", "b.ico", {"--type", "ico4"}, IconType::Icon16},
        {"magick_three_sizes.ico", "c.ico", {"--type=ico8"}, IconType::Icon256},
        {"pattern.gif", "d.whatever", {"--type", "ico1"}, IconType::Monochrome},
        {"pillow_png_entries.ico", "e.ico", {"--type", "cur"}, IconType::Cursor},
    };
    for (const auto& r : rows) {
        const std::string out = dir.file(r.output);
        const Outcome run = kilnconv(QStringList{q(Valid + r.input), q(out)} + r.extra);
        ASSERT_EQ(run.exitCode, 0) << r.input << ": " << run.err;
        EXPECT_EQ(readBytes(out), editorBytes(Valid + r.input, r.type))
            << r.input << " to " << r.output;
    }
}

// The failing run has to come first, while the ten original bytes are still there to be compared.
TEST(Kilnconv, ReplacesAnExistingOutputOnlyWhenTheConversionWorks) {
    TempFolder dir;
    const std::string out = dir.file("out.ico");
    writeBytes(out, Bytes(10, 7));
    const Outcome bad =
        kilnconv({q(std::string(KILN_TEST_DATA) + "/invalid/zero_images.ico"), q(out)});
    EXPECT_EQ(bad.exitCode, 1);
    EXPECT_NE(bad.err.find("kilnconv: Error # 481 - Invalid picture: "), std::string::npos)
        << bad.err;
    EXPECT_EQ(readBytes(out), Bytes(10, 7));
    EXPECT_EQ(kilnconv({q(Valid + "pattern.png"), q(out)}).exitCode, 0);
    // The 24-bit length: 22 + 40 + 4 + 3072 + 128.
    EXPECT_EQ(readBytes(out).size(), 3266u);
}

TEST(Kilnconv, FileErrorsExitWithOne) {
    TempFolder dir;
    const Outcome missing = kilnconv({q(dir.file("none.png")), q(dir.file("a.ico"))});
    EXPECT_EQ(missing.exitCode, 1);
    // The whole of the error output is compared, so extra text, such as a library warning, would
    // fail the test.
    EXPECT_EQ(missing.err, "kilnconv: Error # 53 - File not found: " + dir.file("none.png") + "\n");
    const Outcome noFolder = kilnconv({q(Valid + "pattern.png"), q(dir.file("gone/a.ico"))});
    EXPECT_EQ(noFolder.exitCode, 1);
    EXPECT_EQ(noFolder.err,
              "kilnconv: Error # 76 - Path not found: " + dir.file("gone/a.ico") + "\n");
}

} // namespace
