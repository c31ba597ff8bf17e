// The bytes a decoder reads: a span in memory or an open file, read at any
// offset. A file is never read whole, so a decoder that needs only the top rows
// of a large picture touches only the bytes that hold them.
//
// A read past the end, or one the file system fails, gives fewer bytes than
// asked; the decoder reports that as data cut short, and failed() tells the
// caller that the file, not its content, was at fault.
#pragma once

#include "codec/icon/icon_format.h"
#include "platform/error.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

class ByteSource {
public:
    explicit ByteSource(ByteView memory) : memory_(memory), size_(memory.size()) {}
    ByteSource(const ByteSource&) = delete;
    ByteSource& operator=(const ByteSource&) = delete;
    ByteSource(ByteSource&& other) noexcept;
    ByteSource& operator=(ByteSource&&) = delete;
    ~ByteSource();

    // Opens a file to read: 53 when it does not exist, 75 for a folder, the
    // matching number when it cannot be opened. A pipe or device is read to
    // its end first (fileio::readStream, with its bound).
    static std::optional<ByteSource> openFile(const std::string& path, KilnError& error);

    std::uint64_t size() const { return size_; }
    // Copies the bytes at `offset` into `out`; returns how many there were.
    std::size_t read(std::uint64_t offset, std::span<std::uint8_t> out) const;
    // The errno of a read that the file system refused, 0 when none was.
    int failed() const { return failure_; }

private:
    ByteSource(int fd, std::uint64_t size) : fd_(fd), size_(size) {}
    Bytes owned_; // a stream's bytes, read whole
    ByteView memory_;
    int fd_ = -1;
    std::uint64_t size_ = 0;
    mutable int failure_ = 0;
};

// Reads a source front to back through a small buffer; for the formats that
// are a stream (run-length rows, GIF, JPEG).
class SourceCursor {
public:
    explicit SourceCursor(const ByteSource& source, std::uint64_t start = 0)
        : source_(source), pos_(start) {}

    std::uint64_t position() const { return pos_ - (end_ - next_); }
    bool atEnd();
    // The next byte; nullopt at the end of the source.
    std::optional<std::uint8_t> byte();
    // Up to out.size() bytes; returns how many were copied.
    std::size_t take(std::span<std::uint8_t> out);
    // The buffered bytes not yet taken, refilling first when none are left;
    // empty at the end. The caller marks what it used with advance().
    std::span<const std::uint8_t> window();
    void advance(std::size_t n) { next_ += n; }
    // Moves `n` bytes on without reading them.
    void skip(std::uint64_t n);

private:
    bool refill();
    const ByteSource& source_;
    std::uint64_t pos_; // source offset just after the buffered bytes
    std::uint8_t buffer_[16384];
    std::size_t next_ = 0;
    std::size_t end_ = 0;
};
