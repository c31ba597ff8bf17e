// Builds small Windows program files in memory for the resource reader's
// tests: a PE32 or PE32+ file with one section holding a resource tree laid
// out exactly as given (no sorting), so a test can store entries out of order
// or point them anywhere.
#pragma once

#include "codec/icon/icon_format.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace program {

inline void put16(Bytes& b, std::size_t at, std::uint32_t v) {
    b[at] = static_cast<std::uint8_t>(v);
    b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}

inline void put32(Bytes& b, std::size_t at, std::uint32_t v) {
    put16(b, at, v & 0xFFFF);
    put16(b, at + 2, v >> 16);
}

inline std::uint32_t get32(const Bytes& b, std::size_t at) {
    return static_cast<std::uint32_t>(b[at] | b[at + 1] << 8 | b[at + 2] << 16 |
                                      static_cast<std::uint32_t>(b[at + 3]) << 24);
}

using Name = std::variant<std::u16string, std::uint32_t>;

struct Resource {
    std::uint32_t type;
    Name name;
    std::uint32_t language = 1033;
    Bytes data;
};

constexpr std::uint32_t SectionRva = 0x1000;
constexpr std::uint32_t SectionFileOffset = 0x200;

// Where the builder put things, for tests that damage them.
struct Layout {
    std::size_t peHeader = 0x40;
    std::size_t optionalHeader = 0x58;
    std::size_t resourceDirectoryEntry = 0; // the RVA field of data directory 2
    std::size_t sectionHeader = 0;
    // File offsets of the name-level entries (one per type and name, in order
    // of appearance), and of each resource's language entry and data entry.
    std::vector<std::size_t> nameEntries, languageEntries, dataEntries;
};

// The resource section: root, type, name and language directories, then the
// data entries, the names and the data. Types, names and languages keep the
// order in which they first appear; resources of the same type and name share
// one name entry with a language entry each.
inline Bytes resourceSection(const std::vector<Resource>& resources, Layout& layout) {
    struct Node {
        std::uint32_t type;
        Name name;
        std::vector<std::size_t> members; // indices into resources
    };
    std::vector<std::uint32_t> types;
    std::vector<Node> nodes;
    for (std::size_t i = 0; i < resources.size(); ++i) {
        const Resource& r = resources[i];
        if (std::find(types.begin(), types.end(), r.type) == types.end())
            types.push_back(r.type);
        auto same = [&](const Node& n) { return n.type == r.type && n.name == r.name; };
        auto found = std::find_if(nodes.begin(), nodes.end(), same);
        if (found == nodes.end())
            nodes.push_back({r.type, r.name, {i}});
        else
            found->members.push_back(i);
    }
    auto named = [](const Name& n) { return std::holds_alternative<std::u16string>(n); };

    const std::size_t dirSize = 16, entrySize = 8;
    std::size_t size = dirSize + types.size() * entrySize;
    std::vector<std::size_t> typeDirAt;
    for (std::uint32_t t : types) {
        typeDirAt.push_back(size);
        size += dirSize;
        for (const Node& n : nodes)
            if (n.type == t)
                size += entrySize;
    }
    std::vector<std::size_t> languageDirAt;
    for (const Node& n : nodes) {
        languageDirAt.push_back(size);
        size += dirSize + entrySize * n.members.size();
    }
    const std::size_t dataEntriesAt = size;
    size += 16 * resources.size();
    std::vector<std::size_t> nameAt(nodes.size(), 0);
    for (std::size_t i = 0; i < nodes.size(); ++i)
        if (named(nodes[i].name)) {
            nameAt[i] = size;
            size += 2 + 2 * std::get<std::u16string>(nodes[i].name).size();
        }
    std::vector<std::size_t> dataAt;
    for (const Resource& r : resources) {
        size = (size + 7) / 8 * 8;
        dataAt.push_back(size);
        size += r.data.size();
    }

    Bytes s(size, 0);
    put16(s, 14, static_cast<std::uint32_t>(types.size()));
    layout.nameEntries.assign(nodes.size(), 0);
    for (std::size_t t = 0; t < types.size(); ++t) {
        put32(s, dirSize + t * entrySize, types[t]);
        put32(s, dirSize + t * entrySize + 4,
              0x80000000u | static_cast<std::uint32_t>(typeDirAt[t]));
        std::size_t namedCount = 0, numbered = 0, next = typeDirAt[t] + dirSize;
        for (std::size_t i = 0; i < nodes.size(); ++i) {
            const Node& n = nodes[i];
            if (n.type != types[t])
                continue;
            if (named(n.name)) {
                ++namedCount;
                put32(s, next, 0x80000000u | static_cast<std::uint32_t>(nameAt[i]));
                const std::u16string& text = std::get<std::u16string>(n.name);
                put16(s, nameAt[i], static_cast<std::uint32_t>(text.size()));
                for (std::size_t c = 0; c < text.size(); ++c)
                    put16(s, nameAt[i] + 2 + 2 * c, text[c]);
            } else {
                ++numbered;
                put32(s, next, std::get<std::uint32_t>(n.name));
            }
            put32(s, next + 4, 0x80000000u | static_cast<std::uint32_t>(languageDirAt[i]));
            layout.nameEntries[i] = SectionFileOffset + next;
            next += entrySize;
        }
        put16(s, typeDirAt[t] + 12, static_cast<std::uint32_t>(namedCount));
        put16(s, typeDirAt[t] + 14, static_cast<std::uint32_t>(numbered));
    }
    layout.languageEntries.assign(resources.size(), 0);
    layout.dataEntries.assign(resources.size(), 0);
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        const Node& n = nodes[i];
        put16(s, languageDirAt[i] + 14, static_cast<std::uint32_t>(n.members.size()));
        for (std::size_t m = 0; m < n.members.size(); ++m) {
            const std::size_t r = n.members[m];
            const std::size_t entry = languageDirAt[i] + dirSize + m * entrySize;
            const std::size_t dataEntry = dataEntriesAt + 16 * r;
            put32(s, entry, resources[r].language);
            put32(s, entry + 4, static_cast<std::uint32_t>(dataEntry));
            layout.languageEntries[r] = SectionFileOffset + entry;
            put32(s, dataEntry, SectionRva + static_cast<std::uint32_t>(dataAt[r]));
            put32(s, dataEntry + 4, static_cast<std::uint32_t>(resources[r].data.size()));
            layout.dataEntries[r] = SectionFileOffset + dataEntry;
            std::copy(resources[r].data.begin(), resources[r].data.end(),
                      s.begin() + static_cast<std::ptrdiff_t>(dataAt[r]));
        }
    }
    return s;
}

// A whole program around the resources.
inline Bytes build(const std::vector<Resource>& resources, bool plus, Layout& layout) {
    const Bytes rsrc = resourceSection(resources, layout);
    const std::size_t optionalSize = plus ? 240 : 224;
    const std::size_t countAt = plus ? 108 : 92;
    Bytes b(SectionFileOffset, 0);
    b[0] = 'M';
    b[1] = 'Z';
    put32(b, 0x3C, static_cast<std::uint32_t>(layout.peHeader));
    b[0x40] = 'P';
    b[0x41] = 'E';
    put16(b, 0x44, plus ? 0x8664 : 0x14C);
    put16(b, 0x46, 1); // sections
    put16(b, 0x54, static_cast<std::uint32_t>(optionalSize));
    put16(b, 0x56, 0x102);
    const std::size_t opt = layout.optionalHeader;
    put16(b, opt, plus ? 0x20B : 0x10B);
    put32(b, opt + countAt, 16);
    layout.resourceDirectoryEntry = opt + countAt + 4 + 16;
    put32(b, layout.resourceDirectoryEntry, SectionRva);
    put32(b, layout.resourceDirectoryEntry + 4, static_cast<std::uint32_t>(rsrc.size()));
    layout.sectionHeader = opt + optionalSize;
    const std::size_t sh = layout.sectionHeader;
    const char name[] = ".rsrc";
    std::copy(name, name + 5, b.begin() + static_cast<std::ptrdiff_t>(sh));
    put32(b, sh + 8, static_cast<std::uint32_t>(rsrc.size()));
    put32(b, sh + 12, SectionRva);
    put32(b, sh + 16, static_cast<std::uint32_t>(rsrc.size()));
    put32(b, sh + 20, SectionFileOffset);
    b.insert(b.end(), rsrc.begin(), rsrc.end());
    return b;
}

inline Bytes build(const std::vector<Resource>& resources, bool plus = false) {
    Layout layout;
    return build(resources, plus, layout);
}

// An icon group directory naming the icons `ids`, each entry 32 x 32 at
// `bitCount` bits.
inline Bytes groupDirectory(const std::vector<std::uint16_t>& ids, std::uint16_t bitCount = 32,
                            std::uint32_t bytesInRes = 0) {
    Bytes d(6 + 14 * ids.size(), 0);
    put16(d, 2, 1);
    put16(d, 4, static_cast<std::uint32_t>(ids.size()));
    for (std::size_t i = 0; i < ids.size(); ++i) {
        const std::size_t at = 6 + 14 * i;
        d[at] = 32;
        d[at + 1] = 32;
        put16(d, at + 4, 1);
        put16(d, at + 6, bitCount);
        put32(d, at + 8, bytesInRes);
        put16(d, at + 12, ids[i]);
    }
    return d;
}

// A 32 x 32 icon image at 32 bits, opaque, of one colour (red, green, blue).
inline Bytes solidImage(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    Bytes d(40 + 32 * 32 * 4 + 32 * 4, 0);
    put32(d, 0, 40);
    put32(d, 4, 32);
    put32(d, 8, 64);
    put16(d, 12, 1);
    put16(d, 14, 32);
    for (std::size_t i = 0; i < 32 * 32; ++i) {
        d[40 + 4 * i] = blue;
        d[40 + 4 * i + 1] = green;
        d[40 + 4 * i + 2] = red;
        d[40 + 4 * i + 3] = 255;
    }
    return d;
}

} // namespace program
