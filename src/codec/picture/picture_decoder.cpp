/*
 * Turns picture bytes, from memory or a file, into a DecodedPicture by recognising the format and
 * calling the decoder in that format's table row. The entry points all end in the local decode,
 * where a DecodeFault becomes a KilnError carrying the picture's name. Sources that may be files
 * go through decodeRecognised, which also checks for failed reads afterwards.
 */
#include "codec/picture/picture_decoder.h"

#include "files/errors.h"

#include <algorithm>

namespace {

std::optional<DecodedPicture> decode(const ByteSource& source, PictureFormat format,
                                     const std::string& name, KilnError& error, int keep) {
    // Decoders see a `keep` from 0 to MaxPictureSide, whatever the caller passed.
    keep = static_cast<int>(std::clamp<std::int64_t>(keep, 0, MaxPictureSide));
    try {
        const InputFormat* row = inputFormat(format);
        // A format may have no row, or a row without a decoder; both end in the catch below.
        if (row == nullptr || row->decode == nullptr)
            decodeFault("not a picture format the editor reads");
        return row->decode(source, keep);
    } catch (const DecodeFault& f) {
        error = invalidPicture(name, f.what);
    }
    return std::nullopt;
}

} // namespace

std::optional<DecodedPicture> decodePicture(std::span<const std::uint8_t> bytes,
                                            const std::string& name, KilnError& error, int keep) {
    const ByteSource source(bytes);
    return decode(source, recognisedFormat(source), name, error, keep);
}

std::optional<DecodedPicture> decodeRecognised(const ByteSource& source, PictureFormat format,
                                               const std::string& name, KilnError& error,
                                               int keep) {
    std::optional<DecodedPicture> picture = decode(source, format, name, error, keep);
    // A read the file system refused is the file's fault, not the picture's.
    if (source.failed()) {
        // This replaces any fault decode has set, since missing bytes can look like a damaged
        // picture.
        error = fileio::errorFromErrno(source.failed(), name);
        return std::nullopt;
    }
    return picture;
}

std::optional<DecodedPicture> decodePictureSource(const ByteSource& source, const std::string& name,
                                                  KilnError& error, int keep) {
    return decodeRecognised(source, recognisedFormat(source), name, error, keep);
}

std::optional<DecodedPicture> decodePictureFile(const std::string& path, KilnError& error,
                                                int keep) {
    const std::optional<ByteSource> source = ByteSource::openFile(path, error);
    if (!source)
        return std::nullopt;
    return decodePictureSource(*source, path, error, keep);
}
