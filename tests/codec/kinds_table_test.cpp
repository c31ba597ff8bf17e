// The tables of kinds of file (codec/kinds/): every kind written with the
// names, extensions, filters and settings the editor and kilnconv have always
// used, each writer giving the bytes of the writer it stands for, and every
// picture format read recognised from its first bytes.
#include "codec/icon/icon_set_writer.h"
#include "codec/icon/icon_type.h"
#include "codec/kinds/input_formats.h"
#include "codec/kinds/output_kinds.h"
#include "codec/picture/picture_limits.h"
#include "codec/picture/png_encoder.h"
#include "codec/xcursor/xcursor_writer.h"
#include "support/icon_set_design.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

// Turns a null into "(none)", because building a std::string from a null pointer is undefined. Two
// absent strings then compare equal, and an absent one against a present one fails with a readable
// message.
std::string text(const char* s) {
    return s == nullptr ? "(none)" : s;
}

const char* const None = nullptr;

// Looks each row up by its kind, so the order of rows here is free. The kind found is then reached
// again by save type and by name, where it has them, and must be the same entry.
TEST(OutputKinds, EachKindHasItsNamesExtensionAndFilter) {
    using enum OutputKind;
    const struct {
        OutputKind kind;
        const char* name; // kilnconv's --type
        const char* extension;
        // Empty for the kinds that IconType does not cover: both sets, XCursor and Png.
        std::optional<IconType> saveType;
        const char* filter;
        bool hotSpot;
        // Icon24 and Cursor lead to their set kinds, while the sets, XCursor and Png lead to
        // themselves. The other three icon kinds have none.
        std::optional<OutputKind> withSizes;
        bool frames;
    } rows[] = {
        {Icon24, "ico24", ".ico", IconType::Icon24, "24-bit Icon (*.ico)|*.ico", false, IconSet,
         false},
        {Icon256, "ico8", ".ico", IconType::Icon256, "256 Color Icon (*.ico)|*.ico", false,
         std::nullopt, false},
        {Icon16, "ico4", ".ico", IconType::Icon16, "16 Color Icon (*.ico)|*.ico", false,
         std::nullopt, false},
        {Monochrome, "ico1", ".ico", IconType::Monochrome, "Monochrome Icon (*.ico)|*.ico", false,
         std::nullopt, false},
        {Cursor, "cur", ".cur", IconType::Cursor, "Cursor (*.cur)|*.cur", true, CursorSet, false},
        {IconSet, None, ".ico", std::nullopt, None, false, IconSet, false},
        {CursorSet, None, ".cur", std::nullopt, None, true, CursorSet, false},
        {XCursor, "xcursor", "", std::nullopt, "X Cursor (*)|*", true, XCursor, true},
        {Png, "png", ".png", std::nullopt, "PNG pictures (*.png)|*.png", false, Png, false},
    };
    // Ties the two tables together in size, so a kind added to the codec fails here until it gets
    // a row.
    ASSERT_EQ(outputKinds().size(), std::size(rows));
    for (const auto& r : rows) {
        // Held by reference, since the checks below compare its address.
        const OutputKindSpec& k = outputKind(r.kind);
        const std::string row = text(r.name) + " " + r.extension;
        EXPECT_EQ(k.kind, r.kind) << row;
        EXPECT_EQ(text(k.name), text(r.name)) << row;
        EXPECT_STREQ(k.extension, r.extension) << row;
        EXPECT_EQ(k.saveType, r.saveType) << row;
        EXPECT_EQ(text(k.filter), text(r.filter)) << row;
        EXPECT_EQ(k.hotSpot, r.hotSpot) << row;
        EXPECT_EQ(k.withSizes, r.withSizes) << row;
        EXPECT_EQ(k.frames, r.frames) << row;
        if (r.saveType) {
            // Compares addresses, not contents: both lookups must return the one table entry, and
            // an equal copy would fail.
            EXPECT_EQ(&outputKind(*r.saveType), &k) << row;
        }
        // Kinds without a name cannot be asked for by one, so the lookup is skipped for them.
        if (r.name != nullptr) {
            EXPECT_EQ(outputKindNamed(r.name), &k) << row;
        }
    }
    // A shared beginning is not a match: "ico" starts four of the names and equals none.
    EXPECT_EQ(outputKindNamed("ico"), nullptr);
    EXPECT_EQ(outputKindNamed("XCURSOR"), nullptr) << "the type names are exact";
}

TEST(OutputKinds, TheSaveDialogListsTheFiveSaveTypesThenEverySize) {
    // The filter is a run of description|pattern pairs, so the dialog's index counts pairs, not
    // bars. XCursor and Png are not among the seven.
    EXPECT_EQ(saveDialogFilter(),
              "24-bit Icon (*.ico)|*.ico|256 Color Icon (*.ico)|*.ico|16 Color Icon (*.ico)|*.ico|"
              "Monochrome Icon (*.ico)|*.ico|Cursor (*.cur)|*.cur|"
              "Icon with every size (*.ico)|*.ico|Cursor with every size (*.cur)|*.cur");
    // The dialog counts from 1 and the table from 0, so choice n is entry n - 1, and its IconType
    // has the value n. Choice 5 is entry 4, Cursor. The first five entries of outputKinds() must
    // therefore stay in this order and keep a save type, or the dereference here has no value to
    // read.
    for (int n = 1; n <= 5; ++n) {
        EXPECT_EQ(static_cast<int>(*outputKinds()[static_cast<std::size_t>(n - 1)].saveType), n);
        EXPECT_EQ(saveDialogKind(n)->saveType, static_cast<IconType>(n));
    }
    // Choices 6 and 7 have no IconType to convert to, so they are checked by kind.
    EXPECT_EQ(saveDialogKind(6)->kind, OutputKind::IconSet);
    EXPECT_EQ(saveDialogKind(7)->kind, OutputKind::CursorSet);
    // Both ends of the range give null: 0 lies before the first choice and 8 after the seventh.
    EXPECT_EQ(saveDialogKind(0), nullptr);
    EXPECT_EQ(saveDialogKind(8), nullptr);
}

TEST(OutputKinds, ExportIconSetOffersThreeKindsWithTheirSettings) {
    using enum OutputKind;
    const struct {
        OutputKind kind;
        const char* settingValue;
        const char* sizesKey;
        std::vector<int> defaultSizes;
        const char* filter;
        // The ampersand is part of the text compared, so moving it to another letter fails the
        // test.
        const char* choiceText;
        const char* choiceName;
    } rows[] = {
        {IconSet,
         "icon",
         "ExportSetIconSizes",
         {16, 24, 32, 48, 64, 256},
         "Icon files (*.ico)|*.ico",
         "Windows &icon (.ico)",
         "optIcon"},
        {CursorSet,
         "cursor",
         "ExportSetCursorSizes",
         {32, 48, 64, 96, 128},
         "Cursor files (*.cur)|*.cur",
         "Windows &cursor (.cur)",
         "optCursor"},
        {XCursor,
         "xcursor",
         "ExportSetXCursorSizes",
         {24, 32, 48, 64, 96},
         "X cursor files (*)|*",
         "&X cursor",
         "optXCursor"},
    };
    // Vector equality fixes the order of the offers as well as which kinds have one.
    EXPECT_EQ(exportSetKinds(), (std::vector<OutputKind>{IconSet, CursorSet, XCursor}));
    for (const auto& r : rows) {
        const ExportSetOffer* offer = outputKind(r.kind).exportSet;
        // Stops the test before the null offer of a kind would be dereferenced below.
        ASSERT_NE(offer, nullptr) << r.settingValue;
        EXPECT_STREQ(offer->settingValue, r.settingValue);
        EXPECT_STREQ(offer->sizesKey, r.sizesKey) << r.settingValue;
        // Copied into a vector so that the sizes compare by value and in order, whatever range
        // type the offer holds them in.
        EXPECT_EQ(std::vector<int>(offer->defaultSizes.begin(), offer->defaultSizes.end()),
                  r.defaultSizes)
            << r.settingValue;
        EXPECT_STREQ(offer->filter, r.filter) << r.settingValue;
        EXPECT_STREQ(offer->choiceText, r.choiceText) << r.settingValue;
        EXPECT_STREQ(offer->choiceName, r.choiceName) << r.settingValue;
    }
}

// Case does not matter, and where kinds share an extension one of them wins: .ico belongs to five
// kinds and gives Icon24, .cur to two and gives Cursor. XCursor's extension is empty, yet a path
// without one, such as "left_ptr", must give no kind. A bare "ico" has no dot and so no extension.
TEST(OutputKinds, AnOutputPathNamesTheKindByItsExtension) {
    const struct {
        const char* path;
        std::optional<OutputKind> kind;
    } rows[] = {
        {"out.ico", OutputKind::Icon24}, {"OUT.ICO", OutputKind::Icon24},
        {"a/b.Cur", OutputKind::Cursor}, {"logo.PNG", OutputKind::Png},
        {"left_ptr", std::nullopt},      {"out.bmp", std::nullopt},
        {"ico", std::nullopt},           {"", std::nullopt},
    };
    for (const auto& r : rows) {
        const OutputKindSpec* k = outputKindForPath(r.path);
        // Turns a null result into nullopt, so one comparison covers both the rows with a kind and
        // those without.
        EXPECT_EQ(k ? std::optional(k->kind) : std::nullopt, r.kind) << r.path;
    }
}

// Each row's writer gives the bytes of the writer it stands for.
TEST(OutputKinds, EachWriterWritesItsKind) {
    const Bitmap d = set_design::design();
    // The two coordinates differ, so a writer that exchanged x and y would not match.
    const HotSpot h{5, 27};
    const std::vector<int> sizes{16, 32, 48, 256};
    for (const IconType type : {IconType::Icon24, IconType::Icon256, IconType::Icon16,
                                IconType::Monochrome, IconType::Cursor}) {
        const OutputKindSpec& k = outputKind(type);
        EXPECT_EQ(k.write(designImages(d, {}, std::nullopt)), savedFileBytes(d, type)) << k.name;
        // The hot spot goes to the icon kinds too, although their hotSpot is false: the table's
        // writer and savedFileBytes must treat it alike.
        EXPECT_EQ(k.write(designImages(d, {}, h)), savedFileBytes(d, type, h))
            << k.name << " with a hot spot";
    }
    EXPECT_EQ(outputKind(OutputKind::IconSet).write(designImages(d, sizes, std::nullopt)),
              iconSetBytes(designSet(d, sizes), OutputKind::IconSet));
    EXPECT_EQ(outputKind(OutputKind::CursorSet).write(designImages(d, sizes, h)),
              iconSetBytes(designSet(d, sizes, h), OutputKind::CursorSet));
    // XCursor has one entry for two writers: an empty list of sizes must give the bytes of
    // xcursorBytes, and a filled one those of xcursorSetBytes.
    EXPECT_EQ(outputKind(OutputKind::XCursor).write(designImages(d, {}, h)), xcursorBytes(d, h));
    EXPECT_EQ(outputKind(OutputKind::XCursor).write(designImages(d, {}, std::nullopt)),
              xcursorBytes(d, {}));
    EXPECT_EQ(outputKind(OutputKind::XCursor).write(designImages(d, sizes, h)),
              xcursorSetBytes(d, sizes, h));
    EXPECT_EQ(outputKind(OutputKind::Png).write(designImages(d, {}, std::nullopt)),
              encodePng(maskedDesign(d)));
}

// Reads in binary mode so that no byte is translated. A file that cannot be opened gives an empty
// result rather than an error, so callers must check for that.
Bytes fileBytes(const std::string& name) {
    std::ifstream in(std::string(KILN_TEST_DATA) + "/valid/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Each head is tried twice, as plain bytes and through a ByteSource, and both must agree. The RIFF
// rows fix how much is needed: the form takes bytes 8 to 11, so 12 bytes ending in ACON are an
// animated cursor, while the same head cut to 11 is Unknown, as is an empty one.
TEST(InputFormats, EveryFormatIsRecognisedFromItsHead) {
    using enum PictureFormat;
    const struct {
        const char* what;
        std::vector<std::uint8_t> head;
        PictureFormat format;
    } rows[] = {
        {"PNG signature", {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}, Png},
        {"JPEG start of image", {0xFF, 0xD8, 0xFF, 0xE0}, Jpeg},
        {"GIF87a", {'G', 'I', 'F', '8', '7', 'a'}, Gif},
        {"GIF89a", {'G', 'I', 'F', '8', '9', 'a'}, Gif},
        {"BMP", {'B', 'M', 0x36, 0, 0, 0}, Bmp},
        {"icon, resource type 1", {0, 0, 1, 0, 1, 0}, Icon},
        {"cursor, resource type 2", {0, 0, 2, 0, 1, 0}, Icon},
        {"animated cursor: RIFF, size, ACON",
         {'R', 'I', 'F', 'F', 0x40, 0, 0, 0, 'A', 'C', 'O', 'N'},
         AnimatedCursor},
        {"RIFF of another form", {'R', 'I', 'F', 'F', 0x40, 0, 0, 0, 'W', 'E', 'B', 'P'}, Unknown},
        {"RIFF cut before its form", {'R', 'I', 'F', 'F', 0x40, 0, 0, 0, 'A', 'C', 'O'}, Unknown},
        {"placeable metafile", {0xD7, 0xCD, 0xC6, 0x9A, 0, 0}, Wmf},
        {"standard metafile", {1, 0, 9, 0, 0, 3, 0x51, 0}, Wmf},
        {"program: MZ", {'M', 'Z', 0x90, 0}, Program},
        {"resource type 3", {0, 0, 3, 0}, Unknown},
        {"nothing", {}, Unknown},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(detectPictureFormat(r.head), r.format) << r.what;
        const ByteSource source(r.head);
        EXPECT_EQ(recognisedFormat(source), r.format) << r.what << ", read from a source";
    }
    // Whole files from the test data. png_named.bmp must come out as Png, since the content
    // decides and the name is not even passed on.
    for (const auto& [file, format] :
         std::vector<std::pair<const char*, PictureFormat>>{{"ani_sequence.ani", AnimatedCursor},
                                                            {"magick_three_sizes.ico", Icon},
                                                            {"pattern.png", Png},
                                                            {"png_named.bmp", Png},
                                                            {"pattern.jpg", Jpeg},
                                                            {"pattern.gif", Gif},
                                                            {"pattern.bmp", Bmp},
                                                            {"ellipse.wmf", Wmf}}) {
        const Bytes bytes = fileBytes(file);
        // Without this a missing file would look like a fault in the recognition.
        ASSERT_FALSE(bytes.empty()) << file;
        EXPECT_EQ(recognisedFormat(ByteSource(bytes)), format) << file;
    }
}

TEST(InputFormats, EachFormatHasOneRowWithItsDecodersAndBound) {
    using enum PictureFormat;
    const struct {
        PictureFormat format;
        bool decodes;
        bool streams;
        FormatBound bound;
        // The limit for formats read whole, 0 for the others. In these rows a format with a stream
        // function has no limit and no wholeName, one that only decodes has both, and Program has
        // neither function nor limit.
        std::uint64_t wholeBytes;
        const char* wholeName;
    } rows[] = {
        {Png, true, true, FormatBound::Picture, 0, None},
        {Jpeg, true, true, FormatBound::Picture, 0, None},
        {Gif, true, true, FormatBound::Picture, 0, None},
        {Bmp, true, true, FormatBound::Picture, 0, None},
        {Icon, true, false, FormatBound::IconFile, MaxIconFileBytes, "the icon file"},
        {AnimatedCursor, true, false, FormatBound::IconFile, MaxIconFileBytes,
         "the animated cursor"},
        {Wmf, true, false, FormatBound::Metafile, MaxMetafileFileBytes, "the metafile"},
        {Program, false, false, FormatBound::Program, 0, None},
    };
    // The count alone would let a repeated format hide a missing one, so the set below also
    // requires every id to be new.
    ASSERT_EQ(inputFormats().size(), std::size(rows));
    std::set<PictureFormat> seen;
    for (const InputFormat& f : inputFormats())
        EXPECT_TRUE(seen.insert(f.id).second) << "a format of two rows";
    // Unknown has no row, so a caller that passes on a detected format must expect null.
    EXPECT_EQ(inputFormat(Unknown), nullptr);
    for (const auto& r : rows) {
        const InputFormat* f = inputFormat(r.format);
        // Cast to int because a scoped enum does not print to a stream by itself.
        ASSERT_NE(f, nullptr) << static_cast<int>(r.format);
        // Only the presence of the two functions is checked here, not which functions they are.
        EXPECT_EQ(f->decode != nullptr, r.decodes) << static_cast<int>(r.format);
        EXPECT_EQ(f->stream != nullptr, r.streams) << static_cast<int>(r.format);
        EXPECT_EQ(f->bound, r.bound) << static_cast<int>(r.format);
        // The limit is looked up from the bound, not stored in the row, so Icon and
        // AnimatedCursor, which share IconFile, share their limit too.
        EXPECT_EQ(wholeFileBytes(f->bound), r.wholeBytes) << static_cast<int>(r.format);
        EXPECT_EQ(text(f->wholeName), text(r.wholeName)) << static_cast<int>(r.format);
    }
}

// The message is put together from the number, the path and the fault, while the fault is also
// kept alone, with no prefix or path, for callers that word their own text.
TEST(InvalidPicture, TheTextNamesTheFileAndTheFaultStaysApart) {
    const KilnError e = invalidPicture("icons/a.ico", "the directory is cut short");
    EXPECT_EQ(e.number, error_code::InvalidPicture);
    EXPECT_EQ(e.message(),
              "Error # 481 - Invalid picture: icons/a.ico: the directory is cut short");
    EXPECT_EQ(e.fault, "the directory is cut short");
}

} // namespace
