/*
 * Converts a picture, cursor or program into the bytes of an output kind and writes them.
 * convertedBytes takes one of three routes for an opened input: an animation, a fit of the whole
 * picture, or a decode placed on the 32 x 32 design. Kinds with a file per size go through
 * pngPictures, and convertedFiles pairs its pictures with outputPaths by index. ConvertPicture and
 * ConvertBatch write nothing of an input until all its files have been converted. Failures travel
 * back through the error argument beside an empty optional.
 */
#include "codec/convert/convert.h"

#include "codec/icon/animated_cursor.h"
#include "codec/program/pe_resources.h"
#include "codec/scale/box_fit.h"
#include "codec/scale/fit_picture.h"
#include "codec/scale/set_scaling.h"
#include "codec/xcursor/animated_xcursor.h"
#include "files/errors.h"
#include "files/staged_files.h"
#include "files/write.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>

namespace {

// The parameter is unsigned because std::tolower is undefined for negative values, which a plain
// char can hold for bytes above 127.
std::string lowerCase(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

bool endsWith(const std::string& s, std::string_view end) {
    // The size test guards the subtraction, which would wrap round for a string shorter than the
    // ending.
    return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

// An input opened once, with its format recognised once.
struct Input {
    ByteSource source;
    PictureFormat format = PictureFormat::Unknown;
};

std::optional<Input> openInput(const std::string& input, KilnError& error) {
    std::optional<ByteSource> source = ByteSource::openFile(input, error);
    if (!source)
        return std::nullopt;
    // Recognised before the source is moved into the Input on the next line.
    const PictureFormat format = recognisedFormat(*source);
    return Input{std::move(*source), format};
}

// The icon that the editor's Extract shows for a program, at its own size.
std::optional<IconImage> programIcon(const ByteSource& source, const std::string& input,
                                     KilnError& error) {
    // Two failures are told apart: a program that cannot be read keeps the reader's error, while
    // one read well but without an icon gets its own message below.
    std::optional<ProgramIcon> icon = ReadProgramIcon(source, input, error);
    if (!icon)
        return std::nullopt;
    if (!icon->image) {
        error = invalidPicture(input, "the program holds no icon");
        return std::nullopt;
    }
    return std::move(icon->image);
}

// A program or library gives the icon that the editor's Extract shows for
// it, scaled to 32 x 32 as Extract scales it; anything else is decoded as a
// picture.
std::optional<DecodedPicture> decodeInput(const Input& in, const std::string& input,
                                          KilnError& error) {
    if (in.format != PictureFormat::Program)
        return decodeRecognised(in.source, in.format, input, error);
    const std::optional<IconImage> icon = programIcon(in.source, input, error);
    if (!icon)
        return std::nullopt;
    constexpr int Side = 32;
    // Both a plain and a masked form of the icon are filled in, since convertedBytes places one or
    // the other depending on the output kind.
    return DecodedPicture{Side,         Side, designOfPicture(icon->picture()), std::nullopt,
                          std::nullopt, {},   designOfImage(icon->masked())};
}

// The whole input at each size.
std::optional<FittedPicture> fittedInput(const Input& in, const std::string& input,
                                         std::span<const int> sizes, KilnError& error) {
    if (in.format != PictureFormat::Program)
        return fitRecognised(in.source, in.format, input, sizes, error);
    const std::optional<IconImage> icon = programIcon(in.source, input, error);
    if (!icon)
        return std::nullopt;
    // Fitted from the icon at its own size, not from the 32 x 32 design that decodeInput makes, so
    // large sizes keep its detail. The hot spots stay empty, which fittedBytes reads as none
    // given.
    return FittedPicture{fitMasked(icon->masked(), sizes), {}, {}};
}

// An animated cursor as the animation of a kind that takes frames, read
// whole within its format's bound.
std::optional<Bytes> animationBytes(const Input& in, const std::string& input,
                                    const ConvertTarget& target, KilnError& error) {
    Bytes bytes;
    // The reading reports trouble by throwing DecodeFault; it is caught here and turned into the
    // error argument that the callers expect. convertedBytes calls this for the AnimatedCursor
    // format alone.
    try {
        bytes = readWholeFile(in.source, *inputFormat(in.format));
    } catch (const DecodeFault& f) {
        // A read the file system refused is the file's fault, not the picture's.
        error = in.source.failed() ? fileio::errorFromErrno(in.source.failed(), input)
                                   : invalidPicture(input, f.what);
        return std::nullopt;
    }
    const std::optional<AnimatedCursor> cursor = ReadAnimatedCursor(bytes, input, error);
    if (!cursor)
        return std::nullopt;
    return animatedXCursorBytes(*cursor, {target.sizes, target.hotSpot, target.fit}, input, error);
}

// The first warning of a conversion is the one kept: they all speak of the
// same kernel.
void note(ConvertNotes* notes, const std::string& sandboxWarning) {
    // Callers may pass null when they want no notes. An empty warning leaves the place free for a
    // later one, which matters in a batch that shares one ConvertNotes.
    if (notes != nullptr && notes->sandboxWarning.empty())
        notes->sandboxWarning = sandboxWarning;
}

std::optional<Bytes> fittedBytes(const Input& in, const std::string& input,
                                 const ConvertTarget& target, KilnError& error,
                                 ConvertNotes* notes) {
    // A named vector, because sizes is a view and needs storage that lives as long as it does.
    const std::vector<int> single{DesignSide};
    const std::span<const int> sizes = target.sizes.empty() ? single : target.sizes;
    const std::optional<FittedPicture> fitted = fittedInput(in, input, sizes, error);
    if (!fitted)
        return std::nullopt;
    note(notes, fitted->sandboxWarning);
    // The hot spot asked for is in the 32 x 32 design's pixels; a cursor's own
    // was fitted with its picture.
    OutputImages images;
    images.hotSpotGiven = target.hotSpot || !fitted->hotSpots.empty();
    // The squares, and the hot spots when there are any, match sizes by index. A hot spot asked
    // for wins and is scaled to each size, then comes the input's own, and otherwise the default
    // HotSpot is written with hotSpotGiven false.
    for (std::size_t k = 0; k < sizes.size(); ++k)
        images.images.push_back({fitted->squares[k],
                                 target.hotSpot ? scaledHotSpot(*target.hotSpot, sizes[k])
                                 : fitted->hotSpots.empty() ? HotSpot{}
                                                            : fitted->hotSpots[k],
                                 sizes[k] == 256});
    return outputKind(target.kind).write(images);
}

// The PNG's pictures: the picture as the editor opens it, or fitted whole,
// at each size (32 alone without sizes).
std::optional<std::vector<MaskedPicture>> pngPictures(const std::string& input,
                                                      const ConvertTarget& target, KilnError& error,
                                                      ConvertNotes* notes) {
    const std::vector<int> single{DesignSide};
    const std::span<const int> sizes = target.sizes.empty() ? single : target.sizes;
    const std::optional<Input> in = openInput(input, error);
    if (!in)
        return std::nullopt;
    // Fitting uses the whole picture. Without it the picture is placed on the 32 x 32 design once
    // and every size is scaled from that, so what lies beyond the top left 32 x 32 is cut off.
    if (target.fit) {
        std::optional<FittedPicture> fitted = fittedInput(*in, input, sizes, error);
        if (!fitted)
            return std::nullopt;
        note(notes, fitted->sandboxWarning);
        return std::move(fitted->squares);
    }
    const std::optional<DecodedPicture> picture = decodeInput(*in, input, error);
    if (!picture)
        return std::nullopt;
    note(notes, picture->sandboxWarning);
    const MaskedPicture image = placedImage(*picture);
    std::vector<MaskedPicture> pictures;
    pictures.reserve(sizes.size());
    for (const int size : sizes)
        pictures.push_back(scaledPicture(image, size));
    return pictures;
}

// The paths convertedFiles writes for `output`.
std::vector<std::string> outputPaths(const std::string& output, const ConvertTarget& target) {
    // For a kind with a file per size, "app.png" at sizes 16 and 48 gives "app-16.png" and
    // "app-48.png", in the order of target.sizes. Without sizes the output name is used unchanged.
    if (outputKind(target.kind).sizes != OutputSizes::FilePerSize || target.sizes.empty())
        return {output};
    std::vector<std::string> paths;
    for (const int size : target.sizes)
        paths.push_back(pngSizePath(output, size));
    return paths;
}

} // namespace

bool isPngName(const std::string& path) {
    return endsWith(lowerCase(path), ".png");
}

std::string pngSizePath(const std::string& output, int size) {
    // Four characters are cut whatever their case: "Logo.PNG" at 48 becomes "Logo-48.png", and so
    // does plain "Logo".
    const std::string stem = isPngName(output) ? output.substr(0, output.size() - 4) : output;
    return stem + "-" + std::to_string(size) + ".png";
}

std::optional<std::vector<ConvertedFile>> convertedFiles(const std::string& input,
                                                         const std::string& output,
                                                         const ConvertTarget& target,
                                                         KilnError& error, ConvertNotes* notes) {
    const std::vector<std::string> paths = outputPaths(output, target);
    std::vector<ConvertedFile> files;
    const OutputKindSpec& kind = outputKind(target.kind);
    // All sizes share one file here, or the kind has one size, so the output path is used as it
    // stands.
    if (kind.sizes != OutputSizes::FilePerSize) {
        std::optional<Bytes> bytes = convertedBytes(input, target, error, notes);
        if (!bytes)
            return std::nullopt;
        files.push_back({output, std::move(*bytes)});
        return files;
    }
    const std::optional<std::vector<MaskedPicture>> pictures =
        pngPictures(input, target, error, notes);
    if (!pictures)
        return std::nullopt;
    // Both lists have the same length: one entry per size in the same order, or a single entry
    // each when no sizes are given. Each file holds one picture and no hot spot.
    for (std::size_t k = 0; k < pictures->size(); ++k)
        files.push_back({paths[k], kind.write({{{(*pictures)[k], {}, false}}, false})});
    return files;
}

Bitmap placedPicture(const DecodedPicture& picture) {
    constexpr int Side = 32;
    const Bitmap& p = picture.topLeft;
    if (p.width() == Side && p.height() == Side)
        return p;
    Bitmap image(Side, Side, TransparentColor);
    // Cuts what is too large and leaves the rest transparent, each axis by itself: a 20 x 50
    // picture fills 20 columns of all 32 rows.
    for (int y = 0; y < Side && y < p.height(); ++y)
        for (int x = 0; x < Side && x < p.width(); ++x)
            image.at(x, y) = p.at(x, y);
    return image;
}

MaskedPicture placedImage(const DecodedPicture& picture) {
    const MaskedPicture& p = picture.masked;
    const int w = p.colours.width(), h = p.colours.height();
    if (w == DesignSide && h == DesignSide)
        return p;
    MaskedPicture image{Bitmap(DesignSide, DesignSide, Black),
                        Bitmap(DesignSide, DesignSide, White)};
    // An empty alpha plane means the picture has none, and the placed copy then has none either.
    // When there is one, it starts at 0 so that the border added around a small picture is
    // transparent in the plane as well as in the mask.
    if (!p.alpha.empty())
        image.alpha.assign(static_cast<std::size_t>(DesignSide) * DesignSide, 0);
    for (int y = 0; y < DesignSide && y < h; ++y)
        for (int x = 0; x < DesignSide && x < w; ++x) {
            image.colours.at(x, y) = p.colours.at(x, y);
            image.mask.at(x, y) = p.mask.at(x, y);
            if (!p.alpha.empty())
                image.alpha[static_cast<std::size_t>(y) * DesignSide + x] = alphaAt(p, x, y);
        }
    return image;
}

std::optional<Bytes> convertedBytes(const std::string& input, const ConvertTarget& target,
                                    KilnError& error, ConvertNotes* notes) {
    const OutputKindSpec& kind = outputKind(target.kind);
    if (kind.sizes == OutputSizes::FilePerSize) {
        std::optional<std::vector<MaskedPicture>> pictures =
            pngPictures(input, target, error, notes);
        if (!pictures)
            return std::nullopt;
        // A single run of bytes can hold one picture, so the first size is the one written. The
        // list is not empty, as pngPictures falls back to size 32.
        return kind.write({{{pictures->front(), {}, false}}, false});
    }
    const std::optional<Input> in = openInput(input, error);
    if (!in)
        return std::nullopt;
    // An animated cursor makes an animation for a kind that takes frames;
    // for the others it is a picture, its first step's frame.
    if (kind.frames && in->format == PictureFormat::AnimatedCursor)
        return animationBytes(*in, input, target, error);
    // An animated cursor gets this far when the kind takes no frames. The test above comes first
    // because animationBytes passes target.fit on itself.
    if (target.fit)
        return fittedBytes(*in, input, target, error, notes);
    const std::optional<DecodedPicture> picture = decodeInput(*in, input, error);
    if (!picture)
        return std::nullopt;
    note(notes, picture->sandboxWarning);
    // A cursor keeps its own hot spot unless another is asked for, as the
    // editor keeps it from Open to Save As.
    std::optional<HotSpot> hotSpot = target.hotSpot;
    // The cursor's own hot spot must lie on the design, because placing cuts the picture to 32 x
    // 32: a point such as (40, 10) would fall outside it and is dropped. One given in the target
    // skips this test.
    if (!hotSpot && picture->hotSpot && hotSpotInside(*picture->hotSpot, DesignSide, DesignSide))
        hotSpot = picture->hotSpot;
    // The save types write the design as the editor does; the kinds of 32-bit
    // images keep the picture's own transparency.
    if (kind.sizes == OutputSizes::One)
        return kind.write(designImages(placedPicture(*picture), target.sizes, hotSpot));
    return kind.write(designImages(placedImage(*picture), target.sizes, hotSpot));
}

std::optional<Bytes> convertedBytes(const std::string& input, IconType type, KilnError& error) {
    return convertedBytes(input, ConvertTarget{outputKind(type).kind, std::nullopt, {}}, error);
}

std::optional<KilnError> ConvertPicture(const std::string& input, const std::string& output,
                                        const ConvertTarget& target, ConvertNotes* notes) {
    KilnError error;
    // Every file is converted in memory before the first is written, so an input that cannot be
    // read leaves existing outputs alone.
    const std::optional<std::vector<ConvertedFile>> files =
        convertedFiles(input, output, target, error, notes);
    if (!files)
        return error;
    if (files->size() == 1)
        return fileio::replaceFile(files->front().path, files->front().bytes);
    // Several files are staged first and committed together. A failure to stage returns before
    // commit is reached.
    fileio::StagedFiles staged;
    for (const ConvertedFile& file : *files)
        if (std::optional<KilnError> failed = staged.stage(file.path, file.bytes))
            return failed;
    const std::vector<fileio::StagedFailure> failures = staged.commit();
    // The result has room for one error, so the first failed file stands for the others.
    if (!failures.empty())
        return failures.front().error;
    return std::nullopt;
}

std::optional<KilnError> ConvertPicture(const std::string& input, const std::string& output,
                                        IconType type) {
    return ConvertPicture(input, output, ConvertTarget{outputKind(type).kind, std::nullopt, {}});
}

std::string batchOutputPath(const std::string& outDir, const std::string& input,
                            const ConvertTarget& target) {
    // Drops the folder and the last extension: "in/a.b.png" keeps "a.b". Inputs "x/a.png" and
    // "y/a.bmp" therefore get the same name, which ConvertBatch has to catch.
    const std::string name =
        std::filesystem::path(input).stem().string() + outputKind(target.kind).extension;
    if (outDir.empty())
        return name;
    // An empty folder has returned above, so back() has a character to look at; a slash is added
    // where the folder does not end in one.
    return outDir + (outDir.back() == '/' ? "" : "/") + name;
}

std::string batchOutputPath(const std::string& outDir, const std::string& input, IconType type) {
    return batchOutputPath(outDir, input, ConvertTarget{outputKind(type).kind, std::nullopt, {}});
}

std::vector<BatchFailure> ConvertBatch(const std::vector<std::string>& inputs,
                                       const std::string& outDir, IconType type) {
    return ConvertBatch(inputs, outDir, ConvertTarget{outputKind(type).kind, std::nullopt, {}});
}

// One failed input does not stop the others. Each failure carries the index of its input, and an
// empty result means that everything was written.
std::vector<BatchFailure> ConvertBatch(const std::vector<std::string>& inputs,
                                       const std::string& outDir, const ConvertTarget& target,
                                       ConvertNotes* notes) {
    std::vector<BatchFailure> failures;
    fileio::StagedFiles staged;
    // Grows by one for each file staged without error, since the file number of a commit failure
    // is used as an index into it. An entry for a file that failed to stage would shift all later
    // ones.
    std::vector<std::size_t> stagedInput;       // the input of each staged file
    std::map<std::string, std::size_t> outputs; // each output staged, with its input
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        const std::string output = batchOutputPath(outDir, inputs[i], target);
        const std::vector<std::string> paths = outputPaths(output, target);
        // All paths of an input are checked before it is converted. On a clash the earlier input
        // keeps the path and this one fails whole, with a message naming the other.
        const auto taken = std::find_if(paths.begin(), paths.end(), [&](const std::string& path) {
            return outputs.contains(path);
        });
        if (taken != paths.end()) {
            failures.push_back({i,
                                {error_code::PathFileAccess, "Path/File access error: " + *taken +
                                                                 " is also the output of " +
                                                                 inputs[outputs.at(*taken)]}});
            continue;
        }
        KilnError error;
        const std::optional<std::vector<ConvertedFile>> files =
            convertedFiles(inputs[i], output, target, error, notes);
        if (!files) {
            failures.push_back({i, error});
            continue;
        }
        for (const ConvertedFile& file : *files) {
            if (auto e = staged.stage(file.path, file.bytes)) {
                failures.push_back({i, *e});
                // The input already counts as failed, so its remaining files are not staged and it
                // is listed once from this loop.
                break;
            }
            stagedInput.push_back(i);
        }
        // Claimed even when staging failed. An input that could not be converted has left the loop
        // above without claiming, so a later input may still use its name.
        for (const std::string& path : paths)
            outputs.emplace(path, i);
    }
    // The single commit comes after all inputs, and stagedInput leads each failed file back to the
    // input it came from.
    for (const fileio::StagedFailure& f : staged.commit())
        failures.push_back({stagedInput[f.file], f.error});
    // Commit failures were added last, so a failure of input 0 may stand after one of input 2.
    // Sorting restores input order, and a stable sort keeps several failures of one input in the
    // order they occurred.
    std::stable_sort(
        failures.begin(), failures.end(),
        [](const BatchFailure& a, const BatchFailure& b) { return a.input < b.input; });
    return failures;
}
