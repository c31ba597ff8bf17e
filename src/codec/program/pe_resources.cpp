/*
 * Finds the first icon group in a Windows program's resources and rebuilds it as an icon file in
 * memory. The headers yield the section table and the resource root; from there the tree is walked
 * by type, resource and language down to the data, with addresses mapped through the sections. So
 * the headers must be read before anything is looked up by address. Damaged content and refused
 * reads travel as two separate exception types, which the public functions turn into a KilnError.
 * A program without icon groups is no error but an empty result.
 */
#include "codec/program/pe_resources.h"

#include "codec/bytes/byte_reader.h"
#include "codec/bytes/byte_writer.h"
#include "files/errors.h"

#include <algorithm>
#include <map>
#include <vector>

namespace {

// Thrown for damaged or unsupported content; FindProgramIconGroup puts the file's name before the
// text.
struct Fault {
    std::string what;
};

[[noreturn]] void fault(std::string what) {
    throw Fault{std::move(what)};
}

// A read the file system refused (not a fault of the content).
struct ReadFailure {
    int err;
};

// The loop runs at least once, so 0 gives "0x0". Digits come out lowest first and are put in
// front: 267 becomes "0x10B".
std::string hex(std::uint64_t v) {
    static const char digits[] = "0123456789ABCDEF";
    std::string s;
    do {
        s.insert(s.begin(), digits[v % 16]);
        v /= 16;
    } while (v != 0);
    return "0x" + s;
}

constexpr std::uint32_t RtIcon = 3;
constexpr std::uint32_t RtGroupIcon = 14;
constexpr std::uint16_t Pe32Magic = 0x10B;
constexpr std::uint16_t Pe32PlusMagic = 0x20B;
// In a directory entry this bit marks the first field as the offset of a name rather than a
// number, and the second as the offset of a further directory rather than of a data entry.
constexpr std::uint32_t HighBit = 0x80000000u;
constexpr std::size_t GroupHeaderSize = 6;
constexpr std::size_t GroupEntrySize = 14;
constexpr std::size_t DirectoryHeaderSize = 16;
constexpr std::size_t DirectoryEntrySize = 8;
constexpr std::size_t DataEntrySize = 16;
constexpr std::size_t SectionHeaderSize = 40;

struct Section {
    std::uint32_t virtualAddress = 0;
    std::uint32_t rawSize = 0;
    std::uint32_t rawOffset = 0;
};

// The program's bytes, read by file offset or by the address the loader would
// give them (RVA).
class Program {
public:
    // Keeps a reference, so the source must outlive this object.
    explicit Program(const ByteSource& source) : source_(source) {}

    Bytes at(std::uint64_t offset, std::uint64_t n, const std::string& what) const {
        // Compared by subtraction, since offset + n could wrap around. The check comes before the
        // allocation, so a false size in the file cannot ask for more memory than the file is
        // long.
        if (offset > source_.size() || n > source_.size() - offset)
            fault(what + " (offset " + hex(offset) + ", " + std::to_string(n) +
                  " bytes) lies past the end of the file (" + std::to_string(source_.size()) +
                  " bytes)");
        Bytes b(static_cast<std::size_t>(n));
        if (source_.read(offset, b) != b.size()) {
            // A short read has two meanings: an error number from the source is passed on as a
            // read failure, otherwise the content itself counts as cut short.
            if (source_.failed() != 0)
                throw ReadFailure{source_.failed()};
            fault(what + " is cut short");
        }
        return b;
    }

    // Maps an address through the first section whose stored bytes contain it. With a section at
    // 0x3000, raw size 0x200 and raw offset 0x1000, address 0x3010 is read at 0x1010, and at most
    // 0x1F0 bytes may follow. The raw size is the bound because bytes beyond it exist only in
    // memory, not in the file.
    Bytes atRva(std::uint64_t rva, std::uint64_t n, const std::string& what) const {
        for (const Section& s : sections) {
            if (rva < s.virtualAddress || rva - s.virtualAddress >= s.rawSize)
                continue;
            const std::uint64_t into = rva - s.virtualAddress;
            if (n > s.rawSize - into)
                fault(what + " (address " + hex(rva) + ", " + std::to_string(n) +
                      " bytes) runs past the end of its section");
            return at(static_cast<std::uint64_t>(s.rawOffset) + into, n, what);
        }
        fault(what + " (address " + hex(rva) + ") lies in no section of the file");
    }

    // Empty until readHeaders fills it; before that every atRva call faults.
    std::vector<Section> sections;

private:
    const ByteSource& source_;
};

// The resource directory's address, or 0 when the program has none.
std::uint32_t readHeaders(Program& p) {
    const Bytes dos = p.at(0, 64, "the program's DOS header");
    if (dos[0] != 'M' || dos[1] != 'Z')
        fault("not a Windows program (no MZ header)");
    // The DOS header holds the offset of the program header at 0x3C.
    const std::uint32_t peAt = le32(dos, 0x3C);
    const Bytes coff = p.at(peAt, 24, "the program header");
    if (coff[0] != 'P' || coff[1] != 'E' || coff[2] != 0 || coff[3] != 0)
        fault("no 32- or 64-bit program header (a DOS or 16-bit program?)");
    // Offsets here count from the 4-byte signature: the file header's section count at 2 and
    // optional header size at 16 become 6 and 20.
    const std::uint16_t sectionCount = le16(coff, 6);
    const std::uint16_t optionalSize = le16(coff, 20);
    if (sectionCount > MaxProgramSections)
        fault("the program declares " + std::to_string(sectionCount) + " sections (at most " +
              std::to_string(MaxProgramSections) + ")");

    const std::uint64_t optionalAt = static_cast<std::uint64_t>(peAt) + 24;
    const Bytes opt = p.at(optionalAt, optionalSize, "the optional header");
    // Must come before the magic is read from the first two bytes.
    if (optionalSize < 2)
        fault("the optional header is missing");
    // Where the number of data directories stands; the 64-bit header has wider fields before it,
    // so it lies 16 bytes further on.
    std::size_t countAt = 0;
    switch (le16(opt, 0)) {
    case Pe32Magic:
        countAt = 92;
        break;
    case Pe32PlusMagic:
        countAt = 108;
        break;
    default:
        fault("the optional header is of an unknown kind (" + hex(le16(opt, 0)) + ")");
    }
    if (optionalSize < countAt + 4)
        fault("the optional header is cut short (" + std::to_string(optionalSize) + " bytes)");
    const std::uint32_t directoryCount = le32(opt, countAt);
    // Past the 4-byte count and two directories of 8 bytes: 92 + 4 + 16 = 112 for PE32, 128 for
    // PE32+.
    const std::size_t resourceAt = countAt + 4 + 2 * 8; // the third data directory
    // Too few directories to include resources means no icons, not damage. The section table is
    // then left unread, as the caller stops at 0.
    if (directoryCount < 3)
        return 0;
    if (optionalSize < resourceAt + 8)
        fault("the data directories run past the optional header");
    const std::uint32_t resourceRva = le32(opt, resourceAt);

    // The table begins where the optional header ends by its declared size, not by the size its
    // kind would suggest.
    const Bytes table =
        p.at(optionalAt + optionalSize, sectionCount * SectionHeaderSize, "the section table");
    for (std::size_t i = 0; i < sectionCount; ++i) {
        const std::size_t s = i * SectionHeaderSize;
        p.sections.push_back({le32(table, s + 12), le32(table, s + 16), le32(table, s + 20)});
    }
    return resourceRva;
}

// One entry of a resource directory, its name read when it has one.
struct Entry {
    bool named = false;
    std::uint32_t id = 0;
    std::u16string name;
    bool folder = false;
    std::uint32_t offset = 0; // from the start of the resource directory
};

// Walks the directories below the root address. Offsets in them count from that root, except in a
// data entry, which gives a full address. The Program is held by reference and must outlive the
// tree.
class ResourceTree {
public:
    ResourceTree(const Program& p, std::uint32_t root) : p_(p), root_(root) {}

    // The entries of the directory at `offset`, named ones first, as stored.
    std::vector<Entry> directory(std::uint32_t offset, bool readNames,
                                 std::size_t most = 0x1FFFE) const {
        const Bytes head = p_.atRva(address(offset), DirectoryHeaderSize, "a resource directory");
        // Named and numbered entries are counted in two 16-bit fields, so the sum is at most
        // 0x1FFFE; the default limit therefore refuses nothing.
        const std::size_t count = std::size_t{le16(head, 12)} + le16(head, 14);
        if (count > most)
            fault("a resource directory lists " + std::to_string(count) + " entries (at most " +
                  std::to_string(most) + " here)");
        const Bytes raw = p_.atRva(address(offset) + DirectoryHeaderSize,
                                   count * DirectoryEntrySize, "a resource directory's entries");
        std::vector<Entry> entries(count);
        for (std::size_t i = 0; i < count; ++i) {
            Entry& e = entries[i];
            const std::uint32_t nameField = le32(raw, i * DirectoryEntrySize);
            const std::uint32_t dataField = le32(raw, i * DirectoryEntrySize + 4);
            e.named = (nameField & HighBit) != 0;
            // For a named entry this is the offset of its name, not a number, so callers test
            // `named` before they compare ids.
            e.id = nameField & ~HighBit;
            e.folder = (dataField & HighBit) != 0;
            e.offset = dataField & ~HighBit;
            // Without readNames the name stays empty, which saves two reads per named entry where
            // only numbers matter.
            if (e.named && readNames)
                e.name = name(e.id);
        }
        return entries;
    }

    // The bytes of the data entry at `offset`, at most `limit` of them.
    Bytes data(std::uint32_t offset, std::uint64_t limit, const std::string& what) const {
        const Bytes entry = p_.atRva(address(offset), DataEntrySize, "the data entry of " + what);
        const std::uint32_t size = le32(entry, 4);
        // Checked against the declared size before the read, so an oversized entry is refused
        // without being loaded.
        if (size > limit)
            fault(what + " is too large (" + std::to_string(size) + " bytes)");
        // The entry's first field is already an address, so the root is not added.
        return p_.atRva(le32(entry, 0), size, what);
    }

private:
    std::uint64_t address(std::uint32_t offset) const { return std::uint64_t{root_} + offset; }

    std::u16string name(std::uint32_t offset) const {
        const Bytes length = p_.atRva(address(offset), 2, "a resource name");
        // A name is stored as a 16-bit count of UTF-16 units and then the units. A longer one is
        // cut to the limit, not refused.
        const std::size_t units = std::min<std::size_t>(le16(length, 0), MaxResourceNameUnits);
        const Bytes text = p_.atRva(address(offset) + 2, units * 2, "a resource name");
        std::u16string s(units, u'\0');
        for (std::size_t i = 0; i < units; ++i)
            s[i] = static_cast<char16_t>(le16(text, i * 2));
        return s;
    }

    const Program& p_;
    std::uint32_t root_;
};

// Folds a to z only; other letters compare by their code unit.
char16_t upper(char16_t c) {
    return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - u'a' + u'A') : c;
}

// Named entries before numbered ones; names as the resource compiler sorts
// them (in upper case), numbers ascending.
bool shellOrder(const Entry& a, const Entry& b) {
    if (a.named != b.named)
        return a.named;
    if (!a.named)
        return a.id < b.id;
    return std::lexicographical_compare(a.name.begin(), a.name.end(), b.name.begin(), b.name.end(),
                                        [](char16_t x, char16_t y) { return upper(x) < upper(y); });
}

// For messages and the result's name: a number as "#1", a name with each UTF-16 unit outside ASCII
// as "?", so a surrogate pair gives two.
std::string displayName(const Entry& e) {
    if (!e.named)
        return "#" + std::to_string(e.id);
    std::string s;
    for (char16_t c : e.name)
        s += c < 0x80 ? static_cast<char>(c) : '?';
    return s;
}

// The result points into `types`, which must stay alive and unchanged while it is used; null when
// no numbered entry matches.
const Entry* findType(const std::vector<Entry>& types, std::uint32_t id) {
    for (const Entry& e : types)
        if (!e.named && e.id == id)
            return &e;
    return nullptr;
}

// The language entry to take: `preferred` when present, else the lowest.
Entry language(const ResourceTree& tree, const Entry& resource, const std::string& what,
               std::optional<std::uint32_t> preferred = std::nullopt) {
    if (!resource.folder)
        fault("the resource directory of " + what + " is damaged (no language level)");
    const std::vector<Entry> languages =
        tree.directory(resource.offset, false, MaxResourceLanguages);
    if (languages.empty())
        fault(what + " has no language entry");
    const Entry* chosen = nullptr;
    for (const Entry& l : languages)
        if (preferred && !l.named && l.id == *preferred)
            chosen = &l;
    // min_element needs at least one entry, which the check for an empty list above ensures.
    if (chosen == nullptr)
        chosen = &*std::min_element(languages.begin(), languages.end(), shellOrder);
    // Language is the last level, so the chosen entry must lead to data; following a folder's
    // offset would read a directory as a data entry.
    if (chosen->folder)
        fault("the resource directory of " + what + " is damaged (a folder in place of data)");
    return *chosen;
}

ProgramIconGroup findGroup(const ByteSource& source) {
    Program p(source);
    const std::uint32_t root = readHeaders(p);
    // An empty group, with an empty iconFile, tells the callers that there is no icon; damage
    // leaves through fault() instead.
    if (root == 0)
        return {};
    const ResourceTree tree(p, root);
    const std::vector<Entry> types = tree.directory(0, false);
    const Entry* groupType = findType(types, RtGroupIcon);
    if (groupType == nullptr)
        return {};
    if (!groupType->folder)
        fault("the resource directory is damaged (the icon groups are no folder)");
    std::vector<Entry> groups = tree.directory(groupType->offset, true);
    if (groups.empty())
        return {};
    // Sorted here rather than trusting the stored order; a stable sort keeps the file's order
    // between names that compare equal.
    std::stable_sort(groups.begin(), groups.end(), shellOrder);
    const Entry& group = groups.front();
    const std::string what = "icon group " + displayName(group);
    const Entry groupLanguage = language(tree, group, what);
    // The limit is the largest directory a 16-bit count can describe: 6 + 65535 * 14 = 917496
    // bytes.
    const Bytes dir = tree.data(groupLanguage.offset, GroupHeaderSize + 0xFFFF * GroupEntrySize,
                                "the directory of " + what);
    if (dir.size() < GroupHeaderSize)
        fault("the directory of " + what + " is cut short (" + std::to_string(dir.size()) +
              " bytes)");
    // The first field is reserved as 0, and type 1 means icons; a cursor group has 2.
    if (le16(dir, 0) != 0 || le16(dir, 2) != 1)
        fault("the directory of " + what + " is not an icon directory");
    const std::size_t count = le16(dir, 4);
    if (count == 0)
        fault(what + " holds no images");
    // Checked once for all entries, so the loop below can index the directory without further
    // tests. Bytes after the last entry are ignored.
    if (dir.size() < GroupHeaderSize + count * GroupEntrySize)
        fault("the directory of " + what + " is cut short (" + std::to_string(count) +
              " images need " + std::to_string(GroupHeaderSize + count * GroupEntrySize) +
              " bytes, " + std::to_string(dir.size()) + " present)");

    const Entry* iconType = findType(types, RtIcon);
    if (iconType == nullptr || !iconType->folder)
        fault(what + " refers to icons that the file does not hold");
    // Icons by number, collected once so that the images need no repeated directory reads. emplace
    // keeps the first of two entries with the same number.
    std::map<std::uint32_t, Entry> icons;
    for (const Entry& e : tree.directory(iconType->offset, false))
        if (!e.named)
            icons.emplace(e.id, e);

    struct Image {
        IconDirEntry dir;
        Bytes data;
    };
    std::vector<Image> images;
    std::uint64_t total = 0;
    for (std::size_t i = 0; i < count; ++i) {
        // A group entry matches an icon file's entry except at its end, where a 2-byte icon number
        // stands at offset 12 in place of the 4-byte file offset.
        const std::size_t at = GroupHeaderSize + i * GroupEntrySize;
        const std::uint16_t id = le16(dir, at + 12);
        const auto found = icons.find(id);
        if (found == icons.end())
            continue; // the loader skips a missing image as well
        const std::string imageName = "icon " + std::to_string(id) + " of " + what;
        // Prefers the group's own language, so that images and directory belong together where the
        // program has several translations.
        const Entry lang = language(tree, found->second, imageName, groupLanguage.id);
        Image image;
        // The limit is what remains of the budget for all images. data() refuses anything larger,
        // so total never passes MaxProgramIconBytes and the subtraction cannot wrap. An icon
        // listed twice is read and counted twice.
        image.data = tree.data(lang.offset, MaxProgramIconBytes - total, imageName);
        total += image.data.size();
        image.dir.width = dir[at];
        image.dir.height = dir[at + 1];
        image.dir.colourCount = dir[at + 2];
        image.dir.reserved = dir[at + 3];
        image.dir.planes = le16(dir, at + 4);
        image.dir.bitCount = le16(dir, at + 6);
        // The size comes from the data actually read, not from the group's entry, so the sizes and
        // offsets in the rebuilt file agree.
        image.dir.bytesInRes = static_cast<std::uint32_t>(image.data.size());
        images.push_back(std::move(image));
    }
    if (images.empty())
        fault(what + " refers to icons that the file does not hold");

    // The group as an icon file: its directory, then the images in order.
    ProgramIconGroup result;
    result.name = displayName(group);
    Bytes& file = result.iconFile;
    file.reserve(
        static_cast<std::size_t>(IconDirectory::Size + images.size() * IconDirEntry::Size + total));
    ByteWriter w(file);
    // Counts the images found, which may be fewer than the group lists.
    putDirectory(w, {0, 1, static_cast<std::uint16_t>(images.size())});
    // Image data starts after all the entries. With a 6-byte directory and two 16-byte entries
    // that is 38; if the first image has 1000 bytes, the second starts at 1038.
    std::uint64_t offset = IconDirectory::Size + images.size() * IconDirEntry::Size;
    for (Image& image : images) {
        image.dir.imageOffset = static_cast<std::uint32_t>(offset);
        putDirEntry(w, image.dir);
        offset += image.data.size();
    }
    // Must follow the same order as the entries above, since their offsets were added up in that
    // order.
    for (const Image& image : images)
        w.bytes(image.data);
    return result;
}

} // namespace

// The boundary where the internal exceptions end. nullopt means failure with `error` set; a
// program without an icon group gives a value whose iconFile is empty. Other exceptions, such as a
// failed allocation, pass through.
std::optional<ProgramIconGroup> FindProgramIconGroup(const ByteSource& source,
                                                     const std::string& name, KilnError& error) {
    try {
        return findGroup(source);
    } catch (const Fault& f) {
        error = {error_code::BadFileFormat, "Invalid file format: " + name + ": " + f.what};
    } catch (const ReadFailure& r) {
        error = fileio::errorFromErrno(r.err, name);
    }
    return std::nullopt;
}

std::optional<ProgramIcon> ReadProgramIcon(const ByteSource& source, const std::string& name,
                                           KilnError& error) {
    const std::optional<ProgramIconGroup> group = FindProgramIconGroup(source, name, error);
    if (!group)
        return std::nullopt;
    ProgramIcon icon;
    // No icon group: success with no image, so callers must check `image` even when a value is
    // returned.
    if (group->iconFile.empty())
        return icon;
    icon.group = group->name;
    // The rebuilt file goes through the ordinary icon reader, with the group named in the text so
    // that a fault can be traced to it.
    icon.image = ReadIcon(group->iconFile, name + " (icon group " + group->name + ")", error);
    if (!icon.image)
        return std::nullopt;
    return icon;
}

// The opened source lives until the return, long enough for the reading, which refers to it
// throughout.
std::optional<ProgramIcon> ReadProgramIconFile(const std::string& path, KilnError& error) {
    const std::optional<ByteSource> source = ByteSource::openFile(path, error);
    if (!source)
        return std::nullopt;
    return ReadProgramIcon(*source, path, error);
}
