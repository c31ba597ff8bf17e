// kilnconv: converts pictures to 32 x 32 icons or cursors from the command
// line, byte for byte as the editor saves them, or, with --fit, scaled whole;
// or to PNG pictures, as the editor's Export Picture writes them.
#include "codec/convert/convert.h"
#include "codec/scale/set_sizes.h"
#include "files/shown_name.h"
#include "files/temp_files.h"
#include "options/option_help.h"
#include "options/parse_options.h"
#include "options/usage_error.h"

#include <cstdio>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <vector>

#ifndef KILN_VERSION
// Turns one command line into a single conversion or a batch of them, and into an exit status.
// main has the option table write into an Arguments, adds the operands as files, and lets
// readTarget check the combination and build the ConvertTarget. Only then does ConvertPicture run
// for an INPUT and OUTPUT pair, or ConvertBatch for a folder. Mistakes on the command line leave
// through usageError before either is called, while errors from a conversion go through report and
// give status 1. Both conversions fill the same ConvertNotes, which tell prints once afterwards.
#define KILN_VERSION "unknown"
#endif

namespace {

// What --help says before and after the options.
constexpr const char* About =
    "Usage: kilnconv INPUT OUTPUT [--type ico24|ico8|ico4|ico1|cur|xcursor|png]\n"
    "                [--hotspot X,Y] [--sizes N,N,...] [--fit]\n"
    "       kilnconv --type TYPE [--hotspot X,Y] --out-dir DIR INPUT...\n"
    "                [--sizes N,N,...] [--fit]\n"
    "\n"
    "Converts a picture (.ico, .cur, .bmp, .png, .gif, .jpg or .wmf, recognised by\n"
    "its content) to a 32 x 32 icon, cursor or PNG picture. The picture is placed\n"
    "at the top-left corner at its natural size and clipped, as the editor opens\n"
    "it; uncovered pixels are transparent. The one-image types (ico24, ico8,\n"
    "ico4, ico1, cur) are written as the editor saves its image: alpha below 128\n"
    "is transparent, and so is every opaque pixel of exactly\n"
    "RGB(197,197,197), the colour the editor uses for transparent pixels.\n"
    "The 32-bit outputs (xcursor, png and every set of --sizes) keep the\n"
    "picture's own alpha, or its mask, as it is, and no pixel is transparent for\n"
    "its colour; where a set's sizes are made by 2 x 2 (or larger) block means, a\n"
    "block's alpha is the mean of its alphas and its colour the mean of its\n"
    "colours weighted by alpha. OUTPUT gets exactly the bytes that the editor's\n"
    "Save As writes for the type (Export X Cursor for xcursor, Export Picture for\n"
    "png, of a picture without alpha or that grey), and an existing OUTPUT is\n"
    "replaced only once the new file is whole.\n"
    "\n"
    "A Windows program or library (a file starting \"MZ\": .exe, .dll, .ocx, .cpl,\n"
    ".scr) gives the icon that the editor's Extract shows for it: its first icon\n"
    "group's 32 x 32 image with the most colours, else the nearest size scaled to\n"
    "32 x 32. A program without an icon is an input error.\n"
    "\n"
    "An animated cursor (.ani) is read as the frame of its first step, except\n"
    "with --type xcursor, which writes an animated X cursor: for each size (32\n"
    "alone without --sizes), every step's frame in step order, each shown for\n"
    "its step's rate (a jiffy is 1/60 s: 6 jiffies are 100 ms). A frame's own\n"
    "image of exactly that size is used as it is, alpha included, with its own\n"
    "hot spot; for any other size the frame's 32 x 32 image (else the image it\n"
    "shows reduced to 32 x 32 by block means, as Extract reduces an icon) is\n"
    "scaled as --sizes scales the design, its hot spot with it; every image keeps\n"
    "the frame's alpha. --hotspot replaces every frame's\n"
    "own; with --fit every frame is fitted whole.\n"
    "\n"
    "A metafile (.wmf) is drawn by the helper kilnwmf, which confines itself with\n"
    "Landlock and seccomp. When the kernel lacks one of the two, its line\n"
    "\"kilnwmf: running without LAYER: REASON\" is passed on to standard error\n"
    "once a run; when it lacks both, metafiles are refused unless the environment\n"
    "sets PIXELKILN_ALLOW_UNCONFINED_WMF=1.\n"
    "\n"
    "With --out-dir, each INPUT is written to DIR under its own name with the\n"
    "type's extension (.ico, .cur or .png). An input that fails is reported and\n"
    "the others are still converted.\n"
    "\n";

// main prints this straight after the generated option list, so the "--" line stands first and
// reads as the list's last entry. Its text starts after 17 characters, the same number main passes
// to optionHelp; change both together.
constexpr const char* AfterOptions =
    "  --             the arguments after it are files, even if they start with -\n"
    "\n"
    "Limits: a picture is read up to 16,384 pixels a side and 134,217,728\n"
    "pixels in all, except with --fit a PNG, BMP (not run-length), JPEG or GIF,\n"
    "read row by row up to 65,535 pixels a side whatever its area, in memory that\n"
    "grows with its width alone (a few MB); a progressive JPEG is held by its\n"
    "decoder, up to 64 MB. An icon, cursor, animated cursor or program is read\n"
    "whole, up to 67,108,864 bytes, each image up to 1024 x 1024, and what one\n"
    "file's images decode to up to 4,194,304 pixels beyond twice what the\n"
    "output needs; a metafile up to 16,777,216 bytes. An animated X cursor\n"
    "holds at most 65,536 images and 8,388,608 pixels.\n"
    "\n"
    "Each option is given once. Exit status: 0 every file converted, 1 an input\n"
    "or output error, 2 usage error (a missing --out-dir folder among them).\n";

// An optional without a value means that the option was not given. readTarget tells that apart
// from an empty value: an empty outDir is refused, an empty type counts as none.
struct Arguments {
    // Filled from the operands after parsing, not by the option table. With --out-dir every entry
    // is an INPUT; without it there must be exactly two, INPUT and then OUTPUT.
    std::vector<std::string> files;
    std::optional<std::string> type, hotSpot, sizes, outDir;
    bool fit = false, help = false, version = false;
};

// kilnconv's options, in the order --help lists them.
std::vector<options::Option> optionTable(Arguments& a) {
    using options::Answer, options::Flag, options::Value;
    // The targets hold the addresses of a's fields, so `a` has to stay alive and in place for as
    // long as the table is used. Parsing with the table is what fills `a`.
    return {
        {"--type", "TYPE", Value{&a.type},
         "ico24  24-bit icon (default for .ico)\n"
         "ico8   256-colour icon\n"
         "ico4   16-colour icon\n"
         "ico1   monochrome icon\n"
         "cur    cursor (default for .cur)\n"
         "xcursor X cursor, as cursor themes hold them (32 x 32\n"
         "       ARGB, nominal size 32); with --out-dir, written\n"
         "       without an extension\n"
         "png    PNG picture, 8-bit RGBA with the picture's own\n"
         "       alpha (without one, transparent pixels at alpha 0),\n"
         "       as Export Picture writes it (default for\n"
         "       .png); with --sizes one file a size: OUTPUT without\n"
         "       .png, then -N.png (logo-16.png, logo-32.png, ...)"},
        {"--hotspot", "X,Y", Value{&a.hotSpot},
         "the pixel the cursor clicks at, X and Y from 0 to 31\n"
         "counted from the top-left corner; only with cur, which\n"
         "it makes a standard cursor (resource type 2), and with\n"
         "xcursor; when not given, a cursor read as INPUT keeps\n"
         "its own hot spot, and any other picture has none (0,0\n"
         "for xcursor)"},
        {"--sizes", "LIST", Value{&a.sizes},
         "a set instead of one 32 x 32 image: the design at each\n"
         "size of LIST (numbers from 1 to 256 joined by commas,\n"
         "none twice, such as 16,24,32,48,64,256), in that order;\n"
         "only with ico24 (an icon set), cur (a cursor set, hot\n"
         "spot 0,0 unless given), xcursor (one image for each\n"
         "nominal size) and png (one file a size). Each image is\n"
         "32-bit with an alpha channel, the 256 one of a set\n"
         "stored as PNG. The 32 x 32 design is scaled:\n"
         "  32         the design itself\n"
         "  64 .. 256  in steps of 32: every pixel a k x k block\n"
         "  16         every 2 x 2 block the rounded mean of its\n"
         "             opaque pixels, transparent when fewer than\n"
         "             two are opaque (the editor's 16 x 16 view)\n"
         "  others     not exact: nearest neighbour, pixel i taking\n"
         "             design pixel floor((i + 0.5) * 32 / N)\n"
         "--hotspot stays in the design's pixels; at size N it\n"
         "becomes floor(X * N / 32), floor(Y * N / 32)"},
        {"--fit", "", Flag{&a.fit},
         "scale the whole picture (as large as the limits below\n"
         "allow) to each output size (each size of --sizes, else\n"
         "32 x 32) instead of keeping its top-left corner: every\n"
         "pixel the area-weighted mean of the pixels it covers,\n"
         "over premultiplied alpha, which the 32-bit outputs\n"
         "keep as it comes out; the one-image types make alpha\n"
         "below 128 transparent. A picture that is not square is scaled by\n"
         "its longer side and centred on transparency.\n"
         "A picture enlarged k times comes back exactly. A cursor\n"
         "read as INPUT keeps its own hot spot unless --hotspot is\n"
         "given: its place P in the square the picture is centred\n"
         "in, of side L, becomes floor(P * N / L) at size N."},
        {"--out-dir", "DIR", Value{&a.outDir},
         "convert every INPUT into DIR, a folder that must exist"},
        {.name = "--help", .target = Answer{&a.help}, .help = "this text", .shortName = "-h"},
        {"--version", "", Answer{.asked = &a.version, .alone = true},
         "the program's version (given alone)"},
    };
}

int usageError(const std::string& what) {
    // main returns this value as its exit status, so every mistake in the arguments takes the same
    // way out.
    return options::usageError("kilnconv", what);
}

// A file's name in a message is shown escaped (files/shown_name.h); the
// readers' messages name their input as given, so whatever still holds a
// control character is escaped as a last step.
void report(const KilnError& error) {
    // The message is an argument of %s and not the format itself, so a percent sign in a file's
    // name is printed as it stands.
    std::fprintf(stderr, "kilnconv: %s\n", fileio::printable(error.message()).c_str());
}

// Once a run, however many metafiles it drew: the helper's own lines.
void tell(const ConvertNotes& notes) {
    // An empty warning means there is nothing to pass on, and then not even a blank line is
    // printed.
    if (!notes.sandboxWarning.empty())
        std::fprintf(stderr, "%s\n", notes.sandboxWarning.c_str());
}

// Why --out-dir's `path` is no folder to write in; empty when it is one.
std::string notAFolder(const std::string& path) {
    // stat follows symbolic links, so a link to a folder is accepted as a folder.
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return "the folder " + fileio::shownPath(path) + " does not exist";
    // st_mode can be read here because the failed stat has already returned.
    if (!S_ISDIR(st.st_mode))
        return "--out-dir " + fileio::shownPath(path) + " is not a folder";
    // Only existence and kind are tested, not the permission to write; a refused write shows up
    // when the conversion is made.
    return "";
}

// What the options ask of the converter, into `target`; the usage error
// when they cannot be used together, else empty.
std::string readTarget(const Arguments& a, ConvertTarget& target) {
    // "--type=" names no type.
    const std::string typeName = a.type.value_or("");
    // Judged by the text and not by the optional, so "--type=" acts as if the option were left
    // out: with two files OUTPUT's name decides, with --out-dir it is an error.
    const bool typeGiven = !typeName.empty();
    // Null until a type is found. Each way down to target.kind either sets it or returns an error,
    // and a new branch must keep that, because everything after it dereferences the pointer.
    const OutputKindSpec* kind = nullptr;
    if (typeGiven) {
        // An unknown type is reported before the files are counted, so a wrong type with no files
        // at all is answered with the list of types.
        kind = outputKindNamed(typeName);
        if (!kind)
            return "unknown type " + typeName + " (ico24, ico8, ico4, ico1, cur, xcursor or png)";
    }

    // A batch has no OUTPUT whose extension could tell the type, so here the type has to be given.
    if (a.outDir) {
        if (!typeGiven)
            return "--out-dir needs --type";
        // Tested apart from notAFolder so that an empty value gets a message of its own instead of
        // one about a folder without a name.
        if (a.outDir->empty())
            return "--out-dir needs a folder";
        if (a.files.empty())
            return "expected at least one INPUT";
    } else {
        // Also catches several inputs given without --out-dir: three files are refused rather than
        // the last being taken for OUTPUT.
        if (a.files.size() != 2)
            return "expected INPUT and OUTPUT";
        if (!typeGiven) {
            // Only asked when no type was given. With --type png and an OUTPUT named out.ico the
            // extension is not looked at, and the type stays png.
            kind = outputKindForPath(a.files[1]);
            if (!kind)
                return "cannot tell the type from " + fileio::shownPath(a.files[1]) +
                       "; give --type";
        }
    }
    // The kind for one image; --sizes below may replace it with the type's kind for a set.
    target.kind = kind->kind;

    if (a.hotSpot) {
        if (!kind->hotSpot)
            return "--hotspot needs the type cur or xcursor; icons and PNG pictures have no hot "
                   "spot";
        // An empty result means the text could not be read as a hot spot. When the option is
        // absent, target.hotSpot is left untouched.
        target.hotSpot = parseHotSpot(*a.hotSpot);
        if (!target.hotSpot)
            return "bad hot spot '" + *a.hotSpot +
                   "' (X,Y with X and Y from 0 to 31, such as 0,0 or 15,31)";
    }

    if (a.sizes) {
        // withSizes holds the kind to write when a set is asked for, and is empty for the types
        // that have no set.
        if (!kind->withSizes)
            return "--sizes needs the type ico24, cur, xcursor or png; sets are 32-bit";
        // Receives the parser's reason, which is put into the message after the list as it was
        // typed.
        std::string fault;
        const std::optional<std::vector<int>> sizes = parseSetSizes(*a.sizes, fault);
        if (!sizes)
            return "bad --sizes '" + *a.sizes + "': " + fault +
                   " (numbers from 1 to 256 joined by commas, such as 16,32,48,256)";
        // For --type cur --sizes 16,32 the kind set above gives way to cur's withSizes, and sizes
        // becomes 16 and 32. Both must change together, since the kind says how the sizes are
        // written.
        target.kind = *kind->withSizes;
        target.sizes = *sizes;
    }

    target.fit = a.fit;
    // Checked once here rather than failing once for every input.
    return a.outDir ? notAFolder(*a.outDir) : "";
}

} // namespace

// Parsing comes first, then --help and --version, then the checks of readTarget. That order lets
// --help be answered although no files are given.
int main(int argc, char** argv) {
    // Interrupted, the converter leaves no half-written file beside its outputs.
    fileio::removeTemporariesOnSignals();
    Arguments a;
    const std::vector<options::Option> table = optionTable(a);
    // argv + 1 leaves out the program's own name, which would otherwise count as the first file.
    const options::Parsed parsed = options::parseOptions(
        table, std::vector<std::string>(argv + 1, argv + argc), {.loneDashIsOperand = true});
    // Looked at before the answers below, so a faulty option beside --help is still a usage error.
    if (!parsed.fault.empty())
        return usageError(parsed.fault);
    if (a.help) {
        std::fputs((About + options::optionHelp(table, 17) + AfterOptions).c_str(), stdout);
        return 0;
    }
    if (a.version) {
        // The three pieces are joined at compile time, so a build that defines KILN_VERSION must
        // define it as a quoted string.
        std::fputs("kilnconv " KILN_VERSION "\n", stdout);
        return 0;
    }
    // Has to come before readTarget, which counts the files and reads OUTPUT's type from the
    // second.
    a.files = parsed.operands;
    ConvertTarget target;
    if (const std::string fault = readTarget(a, target); !fault.empty())
        return usageError(fault);

    ConvertNotes notes;
    if (a.outDir) {
        // Failures are collected, one entry for each, instead of ending the run. With three inputs
        // of which one fails, one line is reported and the status is 1.
        const std::vector<BatchFailure> failures = ConvertBatch(a.files, *a.outDir, target, &notes);
        tell(notes);
        for (const BatchFailure& f : failures)
            report(f.error);
        return failures.empty() ? 0 : 1;
    }
    // Both indexes exist because readTarget refuses anything but two files when there is no
    // --out-dir. An empty result means success.
    const std::optional<KilnError> error = ConvertPicture(a.files[0], a.files[1], target, &notes);
    tell(notes);
    if (error) {
        report(*error);
        return 1;
    }
    return 0;
}
