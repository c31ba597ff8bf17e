/*
 * Reads bytes at any offset from memory or from an open descriptor, and buffers them for readers
 * that go front to back. openFile chooses between the two: a regular file keeps its descriptor,
 * while a pipe or device becomes memory. SourceCursor fills its buffer through ByteSource::read,
 * so a refused read looks to it like fewer bytes, and the reason stays with the source.
 */
#include "codec/bytes/byte_source.h"

#include "files/errors.h"
#include "files/read.h"
#include "files/shown_name.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// The descriptor changes owner: the other source is left with -1, so its destructor does not close
// the file still in use here.
ByteSource::ByteSource(ByteSource&& other) noexcept
    : owned_(std::move(other.owned_)), memory_(other.memory_), fd_(other.fd_), size_(other.size_),
      failure_(other.failure_) {
    // A moved vector keeps its buffer, so memory_ still points into owned_.
    other.fd_ = -1;
}

ByteSource::~ByteSource() {
    if (fd_ >= 0)
        ::close(fd_);
}

std::optional<ByteSource> ByteSource::openFile(const std::string& path, KilnError& error) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        // Kept at once, because building the message may change errno.
        const int err = errno;
        error = err == ENOENT ? KilnError{error_code::FileNotFound,
                                          "File not found: " + fileio::shownPath(path)}
                              : fileio::errorFromErrno(err, path);
        return std::nullopt;
    }
    // From here the source owns fd, so every return below closes it.
    ByteSource source(fd, 0);
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        error = fileio::errorFromErrno(errno, path);
        return std::nullopt;
    }
    if (S_ISDIR(st.st_mode)) {
        error = {error_code::PathFileAccess,
                 "Path/File access error: " + fileio::shownPath(path) + " is a folder"};
        return std::nullopt;
    }
    if (!S_ISREG(st.st_mode)) {
        // A pipe or device cannot be read at an offset: it is read whole.
        std::optional<Bytes> bytes = fileio::readStream(fd, path, error);
        if (!bytes)
            return std::nullopt;
        // The view is set after the bytes have moved in, so that it points at their final buffer.
        // This source has no descriptor, which sends read down its memory path.
        ByteSource streamed(ByteView{});
        streamed.owned_ = std::move(*bytes);
        streamed.memory_ = streamed.owned_;
        streamed.size_ = streamed.owned_.size();
        return streamed;
    }
    source.size_ = st.st_size > 0 ? static_cast<std::uint64_t>(st.st_size) : 0;
    return source;
}

std::size_t ByteSource::read(std::uint64_t offset, std::span<std::uint8_t> out) const {
    if (offset >= size_ || out.empty())
        return 0;
    const std::size_t want =
        static_cast<std::size_t>(std::min<std::uint64_t>(out.size(), size_ - offset));
    if (fd_ < 0) {
        std::memcpy(out.data(), memory_.data() + offset, want);
        return want;
    }
    std::size_t got = 0;
    while (got < want) {
        // pread takes its own offset and leaves the file position alone, so reads do not depend on
        // their order. It may give less than asked, hence the loop.
        const ssize_t n =
            ::pread(fd_, out.data() + got, want - got, static_cast<off_t>(offset + got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            // Bytes read before the failure are still returned; failed() is how the caller tells
            // this from a short file.
            failure_ = errno;
            break;
        }
        if (n == 0)
            break; // the file shrank while we read it
        got += static_cast<std::size_t>(n);
    }
    return got;
}

bool SourceCursor::refill() {
    next_ = 0;
    end_ = source_.read(pos_, buffer_);
    pos_ += end_;
    return end_ > 0;
}

// May read from the source. After it returns false, at least one unread byte is in the buffer,
// which byte, take and window rely on.
bool SourceCursor::atEnd() {
    return next_ == end_ && !refill();
}

std::optional<std::uint8_t> SourceCursor::byte() {
    if (atEnd())
        return std::nullopt;
    return buffer_[next_++];
}

std::size_t SourceCursor::take(std::span<std::uint8_t> out) {
    std::size_t done = 0;
    while (done < out.size() && !atEnd()) {
        const std::size_t n = std::min(out.size() - done, end_ - next_);
        std::memcpy(out.data() + done, buffer_ + next_, n);
        next_ += n;
        done += n;
    }
    return done;
}

void SourceCursor::skip(std::uint64_t n) {
    const std::size_t buffered = end_ - next_;
    if (n <= buffered) {
        next_ += static_cast<std::size_t>(n);
        return;
    }
    // With 10 bytes buffered, skipping 25 moves pos_ on by 15 and drops the buffer; the next read
    // refills from there.
    pos_ += n - buffered;
    next_ = end_ = 0;
}

std::span<const std::uint8_t> SourceCursor::window() {
    if (atEnd())
        return {};
    return {buffer_ + next_, end_ - next_};
}
