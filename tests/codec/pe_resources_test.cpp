/*
 * Checks how the icon of a Windows program is found, chosen and read. Input comes from real
 * programs in the fixtures folder or from small ones that program::build assembles in memory from
 * a list of resources, which the tests can then damage field by field. readBytes passes memory to
 * the reader under the name test.exe, so that name appears in the expected error texts. There are
 * three outcomes: a group with its image, success without an image when the program holds no icon,
 * and an empty optional with a KilnError when it is damaged.
 */
#include "codec/program/pe_resources.h"

#include "codec/program_builder.h"
#include "support/pattern.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

namespace {

const std::string Programs = std::string(KILN_TEST_DATA) + "/programs/";

using program::Resource;
// A type 14 resource is a directory that refers to its images by number; each image is a type 3
// resource of its own.
constexpr std::uint32_t RtIcon = 3, RtGroupIcon = 14;

Bytes fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

std::optional<ProgramIcon> readBytes(const Bytes& b, KilnError& error) {
    const ByteSource source(b);
    return ReadProgramIcon(source, "test.exe", error);
}

std::string firstGroupNamed(const std::vector<Resource>& groups) {
    std::vector<Resource> all = groups;
    // The groups under test refer to image 1, and a group whose images are all missing would be
    // refused, so the image is added here.
    all.push_back({RtIcon, 1u, 1033, program::solidImage(1, 2, 3)});
    KilnError error;
    const auto icon = readBytes(program::build(all), error);
    EXPECT_TRUE(icon) << error.message();
    return icon ? icon->group : "";
}

// The programs made by the MinGW resource compiler and linker
// (tests/data/programs/make_programs.sh).
TEST(ProgramIcon, TakesTheFirstGroupAndItsBestImage) {
    struct Row {
        const char* file;
        const char* group;
        int size;
        int bitCount;
        bool png;
    };
    // 32 pixels is the size wanted, then the greater depth: APPLE's 32-bit image beats its 1-bit
    // one. Without a 32 the nearest size wins, 24 being 8 away and 64 being 32 away. Group 3 comes
    // before 9 though stored after it, and numbered groups are reported with a #.
    const Row rows[] = {
        // APPLE holds 48, 16 and two 32-pixel images (1 and 32 bits).
        {"groups32.exe", "APPLE", 32, 32, false},
        // PE32+; groups 9 and 3 stored in that order.
        {"ids64.dll", "#3", 32, 32, true},
        // Images of 64 and 24 pixels only.
        {"nearest.exe", "#1", 24, 32, false},
    };
    for (const Row& r : rows) {
        KilnError error;
        const auto icon = ReadProgramIconFile(Programs + r.file, error);
        ASSERT_TRUE(icon) << r.file << ": " << error.message();
        EXPECT_EQ(icon->group, r.group) << r.file;
        ASSERT_TRUE(icon->image) << r.file;
        EXPECT_EQ(icon->image->width(), r.size) << r.file;
        EXPECT_EQ(icon->image->height(), r.size) << r.file;
        EXPECT_EQ(icon->image->bitCount, r.bitCount) << r.file;
        EXPECT_EQ(icon->image->png, r.png) << r.file;
    }
    KilnError error;
    const Bitmap apple = ReadProgramIconFile(Programs + "groups32.exe", error)->image->picture();
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            ASSERT_EQ(apple.at(x, y), pattern(x, y)) << x << "," << y;
}

TEST(ProgramIcon, ProgramsWithoutIconsHaveNone) {
    for (const char* file : {"noicon.exe", "bare.exe"}) {
        KilnError error;
        const auto icon = ReadProgramIconFile(Programs + file, error);
        ASSERT_TRUE(icon) << file << ": " << error.message();
        EXPECT_FALSE(icon->image) << file;
        EXPECT_EQ(icon->group, "") << file;
    }
}

// wrestool (icoutils) reads the same programs independently: its list names
// the same group first, and the icon file it extracts decodes to our image.
std::string run(const std::string& command) {
    std::string out;
    FILE* p = popen(command.c_str(), "r");
    if (p == nullptr)
        return out;
    std::array<char, 4096> buffer{};
    std::size_t n;
    while ((n = fread(buffer.data(), 1, buffer.size(), p)) > 0)
        out.append(buffer.data(), n);
    // Waits for the command to end, so a file it writes is complete when run returns.
    pclose(p);
    return out;
}

TEST(ProgramIcon, AgreesWithWrestool) {
    const std::filesystem::path temp = std::filesystem::temp_directory_path() / "kiln_wrestool";
    std::filesystem::create_directories(temp);
    for (const char* file : {"groups32.exe", "ids64.dll", "nearest.exe"}) {
        const std::string path = Programs + file;
        KilnError error;
        // The source is gone once the lambda returns, yet group->iconFile is decoded further down,
        // so the group must own its bytes.
        const auto group = [&] {
            const auto source = ByteSource::openFile(path, error);
            return FindProgramIconGroup(*source, path, error);
        }();
        ASSERT_TRUE(group) << error.message();

        const std::string list = run("wrestool -l --type=14 '" + path + "' 2>&1");
        const std::string name =
            group->name[0] == '#' ? group->name.substr(1) : "'" + group->name + "'";
        // A match at position 0 means the list opens with this group; the space after the name
        // keeps 3 from matching 30.
        EXPECT_EQ(list.rfind("--type=14 --name=" + name + " ", 0), 0u) << file << " lists first:\n"
                                                                       << list;

        const std::string extracted = (temp / (std::string(file) + ".ico")).string();
        const std::string wrestoolName =
            group->name[0] == '#' ? group->name.substr(1) : group->name;
        run("wrestool -x --type=14 --name=" + wrestoolName + " -o '" + extracted + "' '" + path +
            "' 2>&1");
        const Bytes theirs = fileBytes(extracted);
        ASSERT_FALSE(theirs.empty()) << file;
        KilnError e1, e2;
        // Both icon files go through the same reader, so a difference in pixels, mask or depth
        // comes from how the resources were gathered.
        const auto ours = ReadIcon(group->iconFile, "ours", e1);
        const auto reference = ReadIcon(theirs, "wrestool's", e2);
        ASSERT_TRUE(ours) << e1.message();
        ASSERT_TRUE(reference) << e2.message();
        EXPECT_EQ(ours->colours, reference->colours) << file;
        EXPECT_EQ(ours->mask, reference->mask) << file;
        EXPECT_EQ(ours->bitCount, reference->bitCount) << file;
    }
    std::filesystem::remove_all(temp);
}

// Names sort first, then numbers upwards, whatever order they are stored in. In the underscore row
// a_b and Ab become A_B and AB: B is 0x42 and _ is 0x5F, so Ab wins, whereas in lower case _ would
// come before b at 0x62.
TEST(ProgramIcon, ShellOrderOfGroups) {
    const Bytes g = program::groupDirectory({1});
    struct Row {
        const char* name;
        std::vector<Resource> groups; // stored in this order
        const char* first;
    };
    const Row rows[] = {
        {"numbers ascending", {{RtGroupIcon, 9u, 1033, g}, {RtGroupIcon, 3u, 1033, g}}, "#3"},
        {"names before numbers",
         {{RtGroupIcon, 1u, 1033, g}, {RtGroupIcon, u"ZED", 1033, g}},
         "ZED"},
        {"names without regard to case",
         {{RtGroupIcon, u"Zebra", 1033, g}, {RtGroupIcon, u"apple", 1033, g}},
         "apple"},
        // In upper case '_' sorts after the letters; in lower case before them.
        {"names compared in upper case",
         {{RtGroupIcon, u"a_b", 1033, g}, {RtGroupIcon, u"Ab", 1033, g}},
         "Ab"},
        {"a name that starts another comes first",
         {{RtGroupIcon, u"ICONS", 1033, g}, {RtGroupIcon, u"ICON", 1033, g}},
         "ICON"},
    };
    for (const Row& r : rows)
        EXPECT_EQ(firstGroupNamed(r.groups), r.first) << r.name;
}

TEST(ProgramIcon, LanguagesAndMissingImages) {
    const Bytes red = program::solidImage(255, 0, 0), green = program::solidImage(0, 255, 0);
    struct Row {
        const char* name;
        std::vector<Resource> resources;
        Colour colour;
    };
    // In the first row the image has two languages, and the group's own, 1049, beats the lower
    // 1033. In the second the group itself has two: 1031 wins over 1049 and leads to image 3,
    // which is taken in 1033 because it exists in no other language. In the third, image 7 is
    // absent, so 2 is used.
    const Row rows[] = {
        {"the image in the group's language",
         {{RtGroupIcon, 1u, 1049, program::groupDirectory({2})},
          {RtIcon, 2u, 1033, red},
          {RtIcon, 2u, 1049, green}},
         RGB(0, 255, 0)},
        {"the group's lowest language",
         {{RtGroupIcon, 1u, 1049, program::groupDirectory({2})},
          {RtGroupIcon, 1u, 1031, program::groupDirectory({3})},
          {RtIcon, 2u, 1033, red},
          {RtIcon, 3u, 1033, green}},
         RGB(0, 255, 0)},
        {"a missing image is skipped",
         {{RtGroupIcon, 1u, 1033, program::groupDirectory({7, 2})}, {RtIcon, 2u, 1033, red}},
         RGB(255, 0, 0)},
    };
    for (const Row& r : rows) {
        KilnError error;
        const auto icon = readBytes(program::build(r.resources), error);
        ASSERT_TRUE(icon && icon->image) << r.name << ": " << error.message();
        EXPECT_EQ(icon->image->colours.at(0, 0), r.colour) << r.name;
    }
}

TEST(ProgramIcon, DamagedProgramsAreRefusedWithTheFault) {
    const std::vector<Resource> good = {{RtGroupIcon, 1u, 1033, program::groupDirectory({1})},
                                        {RtIcon, 1u, 1033, program::solidImage(9, 9, 9)}};
    program::Layout at;
    // Fills at with the offsets of fields that the rows overwrite. Index 0 belongs to the group
    // and 1 to the image, in the order of good.
    const Bytes base = program::build(good, false, at);
    {
        KilnError error;
        ASSERT_TRUE(readBytes(base, error)) << error.message();
    }
    using program::put16;
    using program::put32;
    struct Row {
        const char* name;
        std::function<void(Bytes&)> damage;
        const char* fault;
    };
    // The data entry starts with an address in the loaded program; subtracting the section's
    // address and adding its place in the file gives the file offset. The directory there has a
    // 6-byte header and 14-byte entries, hence 6 + 900 * 14 = 12606 for 900 images, and an image's
    // number lies 12 bytes into its entry.
    const std::size_t groupData =
        program::get32(base, at.dataEntries[0]) - program::SectionRva + program::SectionFileOffset;
    // The program header sits at 0x40, so 0x46 and 0x54 are the section count and the optional
    // header's length. Offset 0xFFFFFFF0 plus 24 would wrap to 8 in 32 bits and seem to lie inside
    // the file, so the reader's bounds check must not wrap. Each fault is only part of the
    // expected message.
    const Row rows[] = {
        {"too short", [](Bytes& b) { b.resize(10); }, "the program's DOS header"},
        {"no MZ", [](Bytes& b) { b[0] = 'Z'; }, "not a Windows program"},
        {"program header past the end", [](Bytes& b) { put32(b, 0x3C, 0xFFFFFFF0); },
         "the program header (offset 0xFFFFFFF0, 24 bytes) lies past the end of the file"},
        {"a 16-bit program", [](Bytes& b) { b[0x40] = 'N'; }, "no 32- or 64-bit program header"},
        {"unknown optional header", [&](Bytes& b) { put16(b, at.optionalHeader, 0x107); },
         "unknown kind (0x107)"},
        {"optional header too short", [](Bytes& b) { put16(b, 0x54, 40); },
         "the optional header is cut short (40 bytes)"},
        {"too many sections", [](Bytes& b) { put16(b, 0x46, 200); }, "declares 200 sections"},
        {"resources in no section", [&](Bytes& b) { put32(b, at.resourceDirectoryEntry, 0x90000); },
         "lies in no section"},
        {"section data past the end of the file",
         [&](Bytes& b) { put32(b, at.sectionHeader + 20, 0x7FFFFF00); },
         "lies past the end of the file"},
        {"root directory claims 65535 entries",
         [](Bytes& b) { put16(b, program::SectionFileOffset + 14, 0xFFFF); },
         "runs past the end of its section"},
        {"group without a language level",
         [&](Bytes& b) {
             // Points the group's name entry straight at what its language entry leads to, so data
             // appears one level too early.
             put32(b, at.nameEntries[0] + 4, program::get32(b, at.languageEntries[0] + 4));
         },
         "no language level"},
        {"a language list of 2000 entries",
         [&](Bytes& b) {
             // The top bit marks a folder and is masked off; the rest is an offset from the start
             // of the resource section.
             const std::size_t list = (program::get32(b, at.nameEntries[0] + 4) & 0x7FFFFFFF) +
                                      program::SectionFileOffset;
             // The count of numbered entries is the last 16-bit field of the 16-byte directory
             // header, hence 14.
             put16(b, list + 14, 2000);
         },
         "a resource directory lists 2000 entries (at most 1024 here)"},
        {"a folder where data belongs",
         [&](Bytes& b) { put32(b, at.languageEntries[0] + 4, 0x80000000u); },
         "a folder in place of data"},
        {"group directory of 4 GB", [&](Bytes& b) { put32(b, at.dataEntries[0] + 4, 0xFFFFFFF0); },
         "too large"},
        {"group data in no section", [&](Bytes& b) { put32(b, at.dataEntries[0], 0x50); },
         "lies in no section"},
        {"group holds no images", [&](Bytes& b) { put16(b, groupData + 4, 0); }, "holds no images"},
        {"group directory cut short", [&](Bytes& b) { put16(b, groupData + 4, 900); },
         "is cut short (900 images need 12606 bytes"},
        {"a cursor group", [&](Bytes& b) { put16(b, groupData + 2, 2); },
         "is not an icon directory"},
        {"group names no icon the file holds", [&](Bytes& b) { put16(b, groupData + 6 + 12, 44); },
         "refers to icons that the file does not hold"},
        {"image larger than the bound",
         [&](Bytes& b) { put32(b, at.dataEntries[1] + 4, MaxProgramIconBytes + 1); },
         "icon 1 of icon group #1 is too large"},
        {"image runs past its section", [&](Bytes& b) { put32(b, at.dataEntries[1] + 4, 8000); },
         "runs past the end of its section"},
        {"cut short inside the images", [](Bytes& b) { b.resize(b.size() - 100); },
         "lies past the end of the file"},
    };
    for (const Row& r : rows) {
        Bytes b = base;
        r.damage(b);
        KilnError error;
        EXPECT_FALSE(readBytes(b, error)) << r.name;
        EXPECT_EQ(error.number, error_code::BadFileFormat) << r.name;
        EXPECT_EQ(error.description.rfind("Invalid file format: test.exe: ", 0), 0u) << r.name;
        EXPECT_NE(error.description.find(r.fault), std::string::npos)
            << r.name << ": " << error.description;
    }
}

TEST(ProgramIcon, ADamagedImageIsReportedByTheIconReader) {
    Bytes image = program::solidImage(1, 2, 3);
    program::put16(image, 14, 7); // no such depth
    KilnError error;
    EXPECT_FALSE(readBytes(program::build({{RtGroupIcon, 1u, 1033, program::groupDirectory({1})},
                                           {RtIcon, 1u, 1033, image}}),
                           error));
    // A fault in the image itself keeps the picture error's number, not BadFileFormat, and the
    // text names the group it came from.
    EXPECT_EQ(error.number, error_code::InvalidPicture);
    EXPECT_EQ(error.description.rfind("Invalid picture: test.exe (icon group #1): ", 0), 0u)
        << error.description;
}

TEST(ProgramIcon, EveryCutOfARealProgramIsRefusedOrReadsTheSame) {
    const Bytes whole = fileBytes(Programs + "groups32.exe");
    KilnError error;
    const auto full = readBytes(whole, error);
    ASSERT_TRUE(full && full->image);
    for (std::size_t n = 0; n < whole.size(); n += 61) {
        const Bytes cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(n));
        KilnError e;
        const auto icon = readBytes(cut, e);
        if (!icon) {
            EXPECT_FALSE(e.description.empty()) << n;
            continue;
        }
        // A result without an image would mean a program without icons, so a cut that hides the
        // resources must be an error instead.
        ASSERT_TRUE(icon->image) << "cut at " << n << " lost the icon silently";
        EXPECT_EQ(icon->image->colours, full->image->colours) << n;
        EXPECT_GE(n, whole.size() / 2) << "a cut at " << n << " cannot hold the group";
    }
}

TEST(ProgramIcon, FileErrorsCarryTheirNumbers) {
    KilnError error;
    EXPECT_FALSE(ReadProgramIconFile(Programs + "missing.exe", error));
    EXPECT_EQ(error.number, error_code::FileNotFound);
    // Programs names a folder: it exists but cannot be read as a file, hence a different number
    // from that of a missing file.
    EXPECT_FALSE(ReadProgramIconFile(Programs, error));
    EXPECT_EQ(error.number, error_code::PathFileAccess);
}

} // namespace
