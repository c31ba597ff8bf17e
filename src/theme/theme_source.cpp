/*
 * Reads a folder of cursor files into one cursor for each role. The folder is listed and sorted
 * first, then the hot spots file is read, then either a scheme .inf or the files' own names pick a
 * file for each role, and only the picked files are decoded. Each decoded file becomes frames
 * holding a design and images at their own sizes, which frameAt later serves or scales from.
 * Failures travel up as an empty optional with `error` filled in, and one damaged file that was
 * picked ends the whole read. Files merely passed over leave a note instead.
 */
#include "theme/theme_source.h"

#include "codec/icon/animated_cursor.h"
#include "codec/icon/icon_reader.h"
#include "codec/picture/picture_decoder.h"
#include "codec/picture/picture_limits.h"
#include "codec/scale/set_scaling.h"
#include "files/errors.h"
#include "files/read.h"
#include "files/shown_name.h"
#include "theme/scheme_inf.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>
#include <span>
#include <sstream>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

// In the design's pixels, (16, 16) for a 32 pixel design. It is the fallback when neither the file
// nor a hot spots line gives a point.
constexpr HotSpot Centre{DesignSide / 2, DesignSide / 2};

// The cast to unsigned char is needed because std::tolower is undefined for negative values, which
// bytes above 127 are where char is signed.
std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// The dot is part of the result and only the last one counts: "a.b.CUR" gives ".cur". A name
// without a dot gives an empty string, which usableExtension refuses.
std::string extensionOf(const std::string& name) {
    const std::size_t dot = name.rfind('.');
    return dot == std::string::npos ? "" : lower(name.substr(dot));
}

std::string stemOf(const std::string& name) {
    const std::size_t dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

bool usableExtension(const std::string& ext) {
    return ext == ".cur" || ext == ".ani" || ext == ".ico" || ext == ".png";
}

KilnError invalid(const std::string& name, const std::string& fault) {
    return invalidPicture(name, fault);
}

// The pixels needed to decode one image of each size, used to set decoding allowances: sizes 24
// and 48 give 576 + 2304 = 2880. The first factor is widened so that the product is worked out in
// 64 bits.
std::int64_t areaOfSizes(std::span<const int> sizes) {
    std::int64_t area = 0;
    for (const int n : sizes)
        area += std::int64_t{n} * n;
    return area;
}

// `side` must be at least 1, since std::clamp needs its lower bound not above its upper one. In a
// 32 pixel image a hot spot of (40, 5) becomes (31, 5).
HotSpot inside(HotSpot h, int side) {
    return {std::clamp(h.x, 0, side - 1), std::clamp(h.y, 0, side - 1)};
}

// The design and own sizes of the images of one icon or cursor file, with
// `given` as the hot spot of images that have none of their own. Of the
// file's other images only those of `sizes` are decoded and kept, under
// `allowance` (one for the whole file, every frame of an .ani together).
std::optional<CursorFrame> frameOfIconFile(ByteView bytes, const IconHeaders& headers,
                                           const std::string& name, HotSpot given,
                                           std::span<const int> sizes, DecodeAllowance& allowance,
                                           bool& ownHotSpot, KilnError& error) {
    // The design's size is left out because the design is kept apart, and sizes out of range are
    // dropped silently. Sorting and removing duplicates gives one slot a size: 48, 32, 24, 48
    // becomes 24, 48.
    std::vector<int> own;
    for (const int n : sizes)
        if (n != DesignSide && n >= 1 && n <= LargestSetSize)
            own.push_back(n);
    std::sort(own.begin(), own.end());
    own.erase(std::unique(own.begin(), own.end()), own.end());
    std::optional<IconSides> read = ReadIconSides(bytes, headers, own, name, error, allowance);
    if (!read)
        return std::nullopt;
    const IconImage* chosen = &read->chosen;
    // This check has to come before the hot spot work below, which relies on one side length of at
    // least 1.
    if (chosen->width() != chosen->height() || chosen->width() < 1 ||
        chosen->width() > LargestSetSize) {
        error = invalid(name, "its image is " + std::to_string(chosen->width()) + " x " +
                                  std::to_string(chosen->height()) +
                                  " pixels; a cursor's is square, 1 to 256 pixels a side");
        return std::nullopt;
    }
    CursorFrame frame;
    const int side = chosen->width();
    ownHotSpot = chosen->hotSpot.has_value();
    // A hot spot from the file is in that image's own pixels and is only pulled inside it. `given`
    // is in the design's pixels, so it is scaled to this image first; designHotSpot then takes
    // either kind back to the design.
    const HotSpot h = chosen->hotSpot ? inside(*chosen->hotSpot, side) : scaledHotSpot(given, side);
    frame.design = designOfImage(chosen->masked());
    frame.hotSpot = designHotSpot(h, side, side);
    // Of several images of one size, the one with the most colours.
    for (std::size_t i = 0; i < own.size(); ++i) {
        // The slots of `ofSide` run parallel to `own`, so the order of `own` must not change after
        // the read. An empty slot means there is no image to keep at that size, and frameAt will
        // scale the design instead.
        std::optional<IconImage>& image = read->ofSide[i];
        if (!image)
            continue;
        const int n = own[i];
        // The fallback starts from the frame's hot spot and not from `given`, so an image without
        // a point of its own follows the one found for the design.
        const HotSpot spot =
            image->hotSpot ? inside(*image->hotSpot, n) : scaledHotSpot(frame.hotSpot, n);
        frame.ownSizes.push_back({image->masked(), spot});
    }
    return frame;
}

// No hot spot is looked for in a PNG: `given` is used as it stands for the design and is scaled
// for the picture's own size.
std::optional<CursorFrame> frameOfPng(ByteView bytes, const std::string& name, HotSpot given,
                                      KilnError& error) {
    std::optional<DecodedPicture> picture = decodePicture(bytes, name, error, LargestSetSize);
    if (!picture)
        return std::nullopt;
    if (picture->width != picture->height || picture->width > LargestSetSize) {
        error = invalid(name, "the picture is " + std::to_string(picture->width) + " x " +
                                  std::to_string(picture->height) +
                                  " pixels; a cursor's is square, 1 to 256 pixels a side");
        return std::nullopt;
    }
    const int side = picture->width;
    CursorFrame frame;
    frame.hotSpot = given;
    frame.design = designOfImage(picture->masked);
    // The picture is decoded by now, so its own size is kept whether or not the theme asks for it.
    // One of 32 pixels needs no second copy beside the design.
    if (side != DesignSide)
        frame.ownSizes.push_back({picture->masked, scaledHotSpot(given, side)});
    return frame;
}

std::optional<RoleCursor> readCursor(const fs::path& path, const std::string& fileName,
                                     const std::vector<HotSpotLine>& hotSpots,
                                     std::span<const int> sizes, KilnError& error) {
    // The bound kilnconv reads these formats with, so that what either
    // program writes (a scheme's .ani of many frames) reads back here.
    const std::optional<Bytes> bytes =
        fileio::readPlainFile(path.string(), error, MaxIconFileBytes, "a cursor file");
    if (!bytes)
        return std::nullopt;
    RoleCursor cursor;
    cursor.file = fileName;
    // The readers below name the file in their messages.
    const std::string name = fileio::shownName(fileName);
    HotSpot given = Centre;
    cursor.hotSpotFrom = "the centre";
    for (const HotSpotLine& line : hotSpots) {
        if (lower(line.name) == lower(fileName) || lower(line.name) == lower(stemOf(fileName))) {
            given = line.hotSpot;
            cursor.hotSpotFrom = "hotspots line " + std::to_string(line.line);
        }
    }
    // The extension settles PNG first. After that content counts too: an animation named .cur is
    // still read as one, and a file named .ani goes to the animation reader even when it does not
    // look like an animation, so the fault comes from that reader.
    const std::string ext = extensionOf(fileName);
    bool ownHotSpot = false;
    if (ext == ".png") {
        std::optional<CursorFrame> frame = frameOfPng(*bytes, name, given, error);
        if (!frame)
            return std::nullopt;
        cursor.frames.push_back(std::move(*frame));
    } else if (looksLikeAnimatedCursor(*bytes) || ext == ".ani") {
        const std::optional<AnimatedCursor> ani = ReadAnimatedCursor(*bytes, name, error);
        if (!ani)
            return std::nullopt;
        // The budget covers the chosen image of each frame plus every requested size for every
        // frame. For 10 frames at sizes 24 and 48 the second part is 10 x 2880 = 28800 pixels. It
        // is made once, outside the loop, and passed by reference so that the frames share it.
        DecodeAllowance allowance = iconFileAllowance(
            bytes->size(),
            chosenPixelsOfFrames(*ani) + std::int64_t(ani->frames.size()) * areaOfSizes(sizes));
        for (std::size_t i = 0; i < ani->frames.size(); ++i) {
            // Frames are counted from 1 in messages, while the vectors count from 0.
            const std::string frameName = name + " (frame " + std::to_string(i + 1) + ")";
            std::optional<CursorFrame> frame =
                frameOfIconFile(ani->frames[i], ani->headers[i], frameName, given, sizes, allowance,
                                ownHotSpot, error);
            if (!frame)
                return std::nullopt;
            cursor.frames.push_back(std::move(*frame));
        }
        // `sequence` and `jiffies` grow together and must stay the same length, one entry a step.
        // A step of 0 jiffies is raised to 1 so that each frame shown has some duration.
        // RoleCursor::animated() goes by these entries, not by the number of frames.
        for (std::size_t s = 0; s < ani->steps(); ++s) {
            cursor.sequence.push_back(ani->frameOfStep(s));
            cursor.jiffies.push_back(std::max<std::uint32_t>(1, ani->jiffiesOfStep(s)));
        }
    } else {
        const std::optional<IconHeaders> headers = IconHeaders::read(*bytes, name, error);
        if (!headers)
            return std::nullopt;
        DecodeAllowance allowance = iconFileAllowance(bytes->size(), areaOfSizes(sizes));
        std::optional<CursorFrame> frame =
            frameOfIconFile(*bytes, *headers, name, given, sizes, allowance, ownHotSpot, error);
        if (!frame)
            return std::nullopt;
        cursor.frames.push_back(std::move(*frame));
    }
    // Set last, because a hot spot found in the file outranks the line or centre noted above,
    // which served only for images without one.
    if (ownHotSpot)
        cursor.hotSpotFrom = "the file";
    return cursor;
}

// `name` is the bare file name, used for matching and messages; `path` is what gets opened. For a
// scheme file given by a path outside the folder, both hold that path.
struct Entry {
    std::string name;
    fs::path path;
};

// What a folder holds: its plain files (a link to one counts), and the other
// entries with what they are (" is a pipe, not a file"), to be named where a
// file was looked for.
struct Listing {
    std::vector<Entry> files;
    // Each reason begins with a blank, so it can be put straight after a name or after "it".
    std::vector<std::pair<Entry, std::string>> others;
};

// Why the entry `path` is no plain file to read, by where it leads; empty
// for a plain file.
std::string notAPlainFile(const fs::path& path) {
    // stat follows links, so a link is judged by its target. The entry's name came from a
    // directory listing, which is why a missing target is reported as a dangling link.
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        // errno is saved at once, before building the message can change it.
        const int err = errno;
        return err == ENOENT  ? " is a link to nothing"
               : err == ELOOP ? " is a loop of links"
                              : " cannot be reached (" + std::string(std::strerror(err)) + ")";
    }
    if (S_ISREG(st.st_mode))
        return "";
    if (S_ISDIR(st.st_mode))
        return " is a folder";
    // A null result means the helper has no words for this kind, and the general ones are used.
    const char* kind = fileio::specialFileKind(st.st_mode);
    return kind ? kind : " is not a file";
}

std::optional<Listing> listFolder(const std::string& folder, KilnError& error) {
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) {
        error = ec || fs::exists(folder, ec)
                    ? KilnError{error_code::PathNotFound,
                                fileio::shownPath(folder) + " is not a folder"}
                    : fileio::errorFromErrno(ENOENT, folder);
        return std::nullopt;
    }
    Listing listing;
    // Both opening the folder and each step report through `ec`. An error ends the loop and is
    // turned into a failure below, so a partly read folder is never returned as a full listing.
    fs::directory_iterator it(folder, ec);
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        Entry entry{it->path().filename().string(), it->path()};
        std::string why = notAPlainFile(entry.path);
        if (why.empty())
            listing.files.push_back(std::move(entry));
        else
            listing.others.emplace_back(std::move(entry), std::move(why));
    }
    if (ec) {
        error = fileio::errorFromErrno(ec.value(), folder);
        return std::nullopt;
    }
    // A directory gives its entries in no set order; sorting is what makes "the first by name"
    // mean the same on each run. The comparison goes by bytes, so "Z.inf" comes before "a.inf".
    const auto byName = [](const Entry& a, const Entry& b) { return a.name < b.name; };
    std::sort(listing.files.begin(), listing.files.end(), byName);
    std::sort(listing.others.begin(), listing.others.end(),
              [&](const auto& a, const auto& b) { return byName(a.first, b.first); });
    return listing;
}

bool isHotSpotsName(const std::string& name) {
    return lower(name) == "hotspots" || lower(name) == "hotspots.txt";
}

// A name the folder is read for: a cursor, a scheme or the hot spots.
bool wantedName(const std::string& name) {
    // Odd entries with other names, such as an ordinary subfolder, are skipped without a note.
    const std::string ext = extensionOf(name);
    return usableExtension(ext) || ext == ".inf" || isHotSpotsName(name);
}

bool namesNoFile(const SchemeFiles& scheme) {
    return std::all_of(scheme.files.begin(), scheme.files.end(),
                       [](const std::string& f) { return f.empty(); });
}

std::string joined(const std::vector<std::string>& parts, const char* between) {
    std::string out;
    for (const std::string& p : parts)
        out += (out.empty() ? "" : between) + p;
    return out;
}

// Where two names differ only in letter case, the first in the list wins. The pointer leads into
// `entries` and lasts only while that vector is unchanged.
const Entry* findNoCase(const std::vector<Entry>& entries, const std::string& name) {
    for (const Entry& e : entries)
        if (lower(e.name) == lower(name))
            return &e;
    return nullptr;
}

// 0 a Windows role name, 1 a CSS name, 2 a legacy one.
int nameRank(const std::string& stem) {
    // The lower rank wins a role. Windows names are tested first, so a word that is both a Windows
    // and a CSS name ranks 0. The 3 is for a name found in neither table.
    if (roleForWindowsName(stem))
        return 0;
    for (const CursorName& n : cursorNames())
        if (lower(n.name) == lower(stem))
            return n.kind == NameKind::Css ? 1 : 2;
    return 3;
}

} // namespace

// The design's size is never among `ownSizes`, so asking for 32 takes the scaling path and leaves
// `own` false.
SizedImage frameAt(const CursorFrame& frame, int size, bool& own) {
    for (const SizedImage& image : frame.ownSizes) {
        if (image.picture.side() == size) {
            own = true;
            return image;
        }
    }
    own = false;
    return {scaledPicture(frame.design, size), scaledHotSpot(frame.hotSpot, size)};
}

std::array<bool, RoleCount> ThemeSource::present() const {
    std::array<bool, RoleCount> out{};
    for (std::size_t i = 0; i < RoleCount; ++i)
        out[i] = roles[i].has_value();
    return out;
}

std::optional<std::vector<HotSpotLine>>
readHotSpots(std::string_view text, const std::string& fileName, KilnError& error) {
    std::vector<HotSpotLine> lines;
    std::istringstream in{std::string(text)};
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        // Counted before anything is skipped, so the number in messages and in hotSpotFrom matches
        // what a text editor shows.
        ++number;
        // getline cuts at the line feed only, so a file with CR LF line ends leaves a carriage
        // return here.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        std::istringstream words(line);
        std::string name, x, y, extra;
        // '#' starts a comment only at the first word. "Arrow 3 4 #tip" is an error, because
        // "#tip" lands in `extra`.
        if (!(words >> name) || name[0] == '#')
            continue;
        // A missing number leaves its string empty, so "Arrow 5" reaches parseHotSpot as "5,".
        words >> x >> y >> extra;
        const std::optional<HotSpot> h = parseHotSpot(x + "," + y);
        if (!h || !extra.empty()) {
            // The line may be anything a link led to: only its start is shown.
            error = {error_code::BadFileFormat, fileName + ": line " + std::to_string(number) +
                                                    ": '" + fileio::shownExcerpt(line) +
                                                    "' is not NAME X Y with X and Y from 0 to 31"};
            return std::nullopt;
        }
        lines.push_back({name, *h, number});
    }
    return lines;
}

std::optional<ThemeSource> readThemeSource(const std::string& folder, KilnError& error,
                                           const std::string& infChoice) {
    // Slot n - 1 holds size n, which makes the list 1 to 256 with no gaps, and the other overload
    // does all the work.
    std::vector<int> every(LargestSetSize);
    for (int n = 1; n <= LargestSetSize; ++n)
        every[static_cast<std::size_t>(n - 1)] = n;
    return readThemeSource(folder, every, error, infChoice);
}

std::optional<ThemeSource> readThemeSource(const std::string& folder, std::span<const int> sizes,
                                           KilnError& error, const std::string& infChoice) {
    const std::optional<Listing> listing = listFolder(folder, error);
    if (!listing)
        return std::nullopt;
    const std::vector<Entry>& entries = listing->files;
    const auto shownInFolder = [&](const std::string& name) {
        return fileio::shownPath(folder) + "/" + fileio::shownName(name);
    };

    ThemeSource source;
    // Kept beside the notes because a failed read returns no source: the last error below repeats
    // these reasons.
    std::vector<std::string> infFaults; // why each .inf was passed over
    for (const auto& [entry, why] : listing->others) {
        if (!wantedName(entry.name))
            continue;
        source.notes.push_back(fileio::shownName(entry.name) + " passed over: it" + why);
        if (extensionOf(entry.name) == ".inf")
            infFaults.push_back(fileio::shownName(entry.name) + why);
    }

    std::vector<HotSpotLine> hotSpots;
    // Only the first hot spots file by name is used: "hotspots" sorts before "hotspots.txt", and
    // the second is then not read. A bad line in it fails the whole folder.
    for (const Entry& e : entries) {
        if (!isHotSpotsName(e.name))
            continue;
        const std::optional<Bytes> bytes =
            fileio::readPlainFile(e.path.string(), error, 1u << 20, "a hot spots file");
        if (!bytes)
            return std::nullopt;
        auto lines = readHotSpots(std::string(bytes->begin(), bytes->end()),
                                  fileio::shownName(e.name), error);
        if (!lines)
            return std::nullopt;
        hotSpots = std::move(*lines);
        break;
    }

    // The scheme .inf that decides: the one --inf names, else the first by
    // name that names a cursor file. Every other one is named in a note.
    std::vector<const Entry*> infs;
    for (const Entry& e : entries)
        if (extensionOf(e.name) == ".inf")
            infs.push_back(&e);
    // Two layers of optional keep two outcomes apart. An empty outer one means the file could not
    // be read, with `error` set, and ends everything. An empty inner one means it was read but
    // holds no cursor scheme, which the search below passes over.
    const auto readInf = [&](const Entry& e) -> std::optional<std::optional<SchemeFiles>> {
        const std::optional<Bytes> bytes =
            fileio::readPlainFile(e.path.string(), error, 1u << 20, "a scheme .inf");
        if (!bytes)
            return std::nullopt;
        return readSchemeInf(infText(*bytes));
    };
    std::optional<SchemeFiles> scheme;
    std::string infShown;
    if (!infChoice.empty()) {
        std::optional<Entry> given;
        std::error_code ec;
        const fs::path choice(infChoice);
        // A bare name, or a path whose parent is this same folder, is looked up in the listing, so
        // its letter case does not matter. Other paths are taken exactly as given. If `equivalent`
        // fails it returns false and the path is used as it stands.
        if (infChoice.find('/') == std::string::npos ||
            fs::equivalent(choice.parent_path(), folder, ec)) {
            if (const Entry* e = findNoCase(entries, choice.filename().string()))
                given = *e;
        } else {
            given = Entry{infChoice, choice};
        }
        if (!given) {
            error = {error_code::FileNotFound, "--inf " + fileio::shownPath(infChoice) + ": " +
                                                   fileio::shownPath(folder) + " has no such file"};
            // The name may belong to an entry that is there but is no plain file; then the message
            // gives that reason instead of saying it is absent.
            for (const auto& [entry, why] : listing->others)
                if (lower(entry.name) == lower(choice.filename().string()))
                    error.description = "--inf " + fileio::shownPath(infChoice) + ": " +
                                        shownInFolder(entry.name) + why;
            return std::nullopt;
        }
        infShown = fileio::shownPath(given->path.string());
        const std::optional<std::optional<SchemeFiles>> read = readInf(*given);
        if (!read)
            return std::nullopt;
        // The same two faults only earn a note in the search below. Here the user asked for this
        // file, so they end the read.
        if (!*read || namesNoFile(**read)) {
            error = {error_code::BadFileFormat,
                     *read ? "the scheme in " + infShown + " names no cursor file"
                           : infShown + " installs no cursor scheme"};
            return std::nullopt;
        }
        scheme = **read;
        source.inf = given->name;
        // When the chosen file lies outside the folder, each .inf inside it gets this note.
        for (const Entry* e : infs)
            if (given->path != e->path)
                source.notes.push_back(fileio::shownName(e->name) + " passed over: --inf chose " +
                                       fileio::shownName(given->name));
    } else {
        for (const Entry* e : infs) {
            // Once a scheme has decided, later .inf files are noted without being opened, so a
            // damaged one among them does no harm.
            if (scheme) {
                source.notes.push_back(fileio::shownName(e->name) +
                                       " passed over: " + fileio::shownName(source.inf) +
                                       " decides the roles, the first by name (--inf chooses)");
                continue;
            }
            const std::optional<std::optional<SchemeFiles>> read = readInf(*e);
            if (!read)
                return std::nullopt;
            const std::string why = !*read                ? "installs no cursor scheme"
                                    : namesNoFile(**read) ? "names a scheme of no cursor file"
                                                          : "";
            if (!why.empty()) {
                source.notes.push_back(fileio::shownName(e->name) + " passed over: it " + why);
                infFaults.push_back(fileio::shownName(e->name) + " " + why);
                continue;
            }
            scheme = **read;
            source.inf = e->name;
            infShown = shownInFolder(e->name);
        }
    }

    // These pointers lead into the listing's files, which must not be changed or re-sorted until
    // the cursors are read.
    std::array<const Entry*, RoleCount> chosen{};
    if (scheme) {
        for (Role role : allRoles()) {
            const std::string& file = scheme->files[static_cast<std::size_t>(role)];
            if (file.empty())
                continue;
            // A scheme must be complete: a role with no file named stays empty, but a named file
            // the folder lacks ends the read. One file may serve several roles, and is then read
            // once for each.
            const Entry* found = findNoCase(entries, file);
            if (!found) {
                std::string where = ", and the folder has no such file";
                for (const auto& [entry, why] : listing->others)
                    if (lower(entry.name) == lower(file))
                        where = ", which" + why;
                error = {error_code::FileNotFound,
                         infShown + " names the file '" + fileio::shownName(file) +
                             "' for the role " + std::string(roleInfo(role).windowsName) + where};
                return std::nullopt;
            }
            chosen[static_cast<std::size_t>(role)] = found;
        }
    } else {
        // A slot of `rank` means something only once the same slot of `chosen` is set, which is
        // why the test below looks at `chosen` first.
        std::array<int, RoleCount> rank{};
        for (const Entry& e : entries) {
            if (!usableExtension(extensionOf(e.name)))
                continue;
            const std::string shown = fileio::shownName(e.name);
            const std::optional<Role> role = roleForFileStem(stemOf(e.name));
            if (!role) {
                source.notes.push_back(shown + " passed over: no role has the name '" +
                                       fileio::shownName(stemOf(e.name)) + "'");
                continue;
            }
            const std::size_t r = static_cast<std::size_t>(*role);
            const int rankHere = nameRank(stemOf(e.name));
            // The entries come in name order and equal ranks keep the holder, so the first by name
            // wins a tie. A CSS name (1) holds against a later legacy one (2) but gives way to a
            // later Windows one (0).
            if (chosen[r] && rank[r] <= rankHere) {
                source.notes.push_back(
                    shown + " passed over: " + fileio::shownName(chosen[r]->name) +
                    " plays the role " + std::string(roleInfo(*role).windowsName));
                continue;
            }
            // The earlier holder loses the role here, so the note names it and not the current
            // file.
            if (chosen[r])
                source.notes.push_back(fileio::shownName(chosen[r]->name) +
                                       " passed over: " + shown + " plays the role " +
                                       std::string(roleInfo(*role).windowsName));
            chosen[r] = &e;
            rank[r] = rankHere;
        }
    }

    bool any = false;
    for (Role role : allRoles()) {
        const std::size_t r = static_cast<std::size_t>(role);
        if (!chosen[r])
            continue;
        // Files passed over above are never decoded, so damage in them goes unnoticed. A fault in
        // a chosen file fails the whole theme.
        std::optional<RoleCursor> cursor =
            readCursor(chosen[r]->path, chosen[r]->name, hotSpots, sizes, error);
        if (!cursor) {
            // The reader's message knows only the file's name; the folder and the role are put in
            // front of it here.
            error.description = shownInFolder(chosen[r]->name) + " (the role " +
                                std::string(roleInfo(role).windowsName) + "): " + error.description;
            return std::nullopt;
        }
        source.roles[r] = std::move(cursor);
        any = true;
    }
    if (!any) {
        // With .inf files present, their own faults are listed in place of the general words,
        // since one of them may be why no role was filled.
        const std::string schemes =
            infFaults.empty() ? "no .inf cursor scheme" : joined(infFaults, ", ");
        error = {error_code::BadFileFormat,
                 fileio::shownPath(folder) + " holds no usable cursor: " + schemes +
                     ", and no .cur, .ani, .ico or .png file named for a role (such as Arrow.cur, "
                     "default.png or left_ptr.cur)"};
        return std::nullopt;
    }
    return source;
}
