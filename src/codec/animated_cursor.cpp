/*
 * Recognises an animated cursor by its header, while reading one ends in an InvalidPicture error
 * that names the input.
 */
#include "codec/animated_cursor.h"

#include "files/write.h"

#include <cstring>

// Placeholder until the reader and writer land: nothing reads, nothing is written.

bool looksLikeAnimatedCursor(ByteView bytes) {
    // The length test must come first, since the compares reach bytes 0 to 3 and 8 to 11. Bytes 4
    // to 7, the RIFF length, are not looked at.
    return bytes.size() >= 12 && std::memcmp(bytes.data(), "RIFF", 4) == 0 &&
           std::memcmp(bytes.data() + 8, "ACON", 4) == 0;
}

std::optional<AnimatedCursor> ReadAnimatedCursor(ByteView, const std::string& name,
                                                 KilnError& error) {
    error = {error_code::InvalidPicture, "Invalid picture: " + name + ": not yet readable"};
    return std::nullopt;
}

Bytes animatedCursorBytes(const AnimatedCursor&) {
    return {};
}

std::optional<KilnError> WriteAnimatedCursor(const std::string& path,
                                             const AnimatedCursor& cursor) {
    return fileio::replaceFile(path, animatedCursorBytes(cursor));
}
