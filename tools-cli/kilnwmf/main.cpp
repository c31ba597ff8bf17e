// kilnwmf: draws metafiles with libwmf for the editor, in a process of its
// own, so that a fault of the library ends this process and not the editor.
// The editor starts it with limits and a time-out, and it confines itself
// (sandbox.h) once it has read its input; the protocol is in
// codec/picture/metafile_pipe.h. Not meant to be run by hand.
#include "codec/bytes/byte_reader.h"
#include "codec/picture/metafile_pipe.h"
#include "sandbox.h"

#include <libwmf/api.h>
#include <libwmf/gd.h>
#include <libwmf/ipa.h>

#include <arpa/inet.h>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

bool readExactly(int fd, unsigned char* out, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::read(fd, out, size);
        if (n <= 0)
            return false;
        out += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

bool readStream(Bytes& stream) {
    std::uint8_t length[4];
    if (!readExactly(0, length, 4))
        return false;
    const std::uint32_t n = le32(length, 0);
    if (n > metafile_pipe::MaxStream)
        return false;
    stream.resize(n);
    return readExactly(0, stream.data(), n);
}

bool writeAll(const unsigned char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(1, data, size);
        if (n <= 0)
            return false;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// libwmf's raster device leaves ellipses unfilled (it fills a chord from 0 to
// 360 degrees, which is empty), so an ellipse goes to the device as a polygon.
void drawEllipse(wmfAPI* api, wmfDrawArc_t* arc) {
    auto* device = static_cast<wmfFunctionReference*>(api->function_reference);
    const double cx = (arc->TL.x + arc->BR.x) / 2.0, cy = (arc->TL.y + arc->BR.y) / 2.0;
    const double rx = std::fabs(arc->BR.x - arc->TL.x) / 2.0;
    const double ry = std::fabs(arc->BR.y - arc->TL.y) / 2.0;
    // About one corner every two pixels round the edge; device units are pixels.
    const double around = M_PI * (rx + ry);
    const int corners = around < 32 ? 16 : around > 1440 ? 720 : static_cast<int>(around / 2);
    std::vector<wmfD_Coord> points(static_cast<std::size_t>(corners));
    for (int i = 0; i < corners; ++i) {
        const double a = 2 * M_PI * i / corners;
        points[static_cast<std::size_t>(i)].x = static_cast<float>(cx + rx * std::cos(a));
        points[static_cast<std::size_t>(i)].y = static_cast<float>(cy + ry * std::sin(a));
    }
    wmfPolyLine_t polygon{};
    polygon.dc = arc->dc;
    polygon.pt = points.data();
    polygon.count = static_cast<U16>(corners);
    device->draw_polygon(api, &polygon);
}

// Plays one stream onto a width x height page; appends its pixels as RGB.
bool play(Bytes& stream, unsigned width, unsigned height, Bytes& rgb) {
    wmfAPI* api = nullptr;
    wmfAPI_Options options{};
    options.function = wmf_gd_function;
    if (wmf_api_create(&api, WMF_OPT_IGNORE_NONFATAL | WMF_OPT_FUNCTION, &options) != wmf_E_None)
        return false;
    bool ok = false;
    auto* device = static_cast<wmfFunctionReference*>(api->function_reference);
    device->draw_ellipse = drawEllipse;
    wmf_gd_t* gd = WMF_GD_GetData(api);
    gd->type = wmf_gd_image;
    wmfD_Rect box{};
    if (wmf_mem_open(api, stream.data(), static_cast<long>(stream.size())) == wmf_E_None &&
        wmf_scan(api, 0, &box) == wmf_E_None) {
        // The stream maps the picture one device unit to the pixel from (0, 0).
        box.TL.x = 0;
        box.TL.y = 0;
        box.BR.x = static_cast<float>(width);
        box.BR.y = static_cast<float>(height);
        gd->bbox = box;
        gd->width = width;
        gd->height = height;
        if (wmf_play(api, 0, &box) == wmf_E_None && gd->gd_image != nullptr) {
            const int* pixels = wmf_gd_image_pixels(gd->gd_image);
            if (pixels != nullptr) {
                for (std::size_t i = 0; i < std::size_t{width} * height; ++i) {
                    const auto p = static_cast<unsigned>(pixels[i]);
                    rgb.push_back(static_cast<unsigned char>(p >> 16));
                    rgb.push_back(static_cast<unsigned char>(p >> 8));
                    rgb.push_back(static_cast<unsigned char>(p));
                }
                ok = true;
            }
        }
        wmf_mem_close(api);
    }
    wmf_api_destroy(api);
    return ok;
}

void put32(Bytes& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<unsigned char>(v >> (8 * i)));
}

bool unconfinedAllowed() {
    const char* allow = std::getenv(metafile_pipe::AllowUnconfinedVariable);
    return allow != nullptr && std::strcmp(allow, "1") == 0;
}

// Misbehaviour on request, so the editor's handling of it can be tested.
void actOnTestFault() {
    const char* fault = std::getenv(metafile_pipe::FaultVariable);
    if (fault == nullptr)
        return;
    const std::string f = fault;
    if (f == "hang")
        for (;;)
            ::pause();
    if (f == "crash")
        std::abort();
    if (f == "spin")
        for (;;)
            asm volatile("" ::: "memory");
    if (f == "flood") {
        static const unsigned char junk[4096] = {'K', 'W', 'M', 'F'};
        while (writeAll(junk, sizeof junk)) {
        }
        std::exit(1);
    }
    if (f == "hog") {
        // Asks for far more memory than the editor allows; carries on if it
        // gets it, so only the limit makes the drawing fail.
        void* p = std::malloc(std::size_t{768} << 20);
        if (p == nullptr)
            std::exit(6);
        std::memset(p, 1, std::size_t{768} << 20);
        std::free(p);
    }
    if (f == "file") {
        std::FILE* out = std::tmpfile();
        if (out != nullptr) {
            std::fputs("written", out);
            std::fflush(out);
        }
    }
    if (f == "garbage") {
        writeAll(reinterpret_cast<const unsigned char*>("KWMF\1\0\0\0\1\0\0\0abcdef"), 18);
        std::exit(0);
    }
}

// Misbehaviour once confined, as of a library taken over by its input: each
// is stopped by the sandbox, and what gets through carries on drawing, so the
// editor sees no fault.
void actOnConfinedTestFault() {
    const char* fault = std::getenv(metafile_pipe::FaultVariable);
    if (fault == nullptr)
        return;
    const std::string f = fault;
    const std::size_t colon = f.find(':');
    const std::string name = f.substr(0, colon);
    const std::string target = colon == std::string::npos ? "" : f.substr(colon + 1);
    const auto refused = [] { std::exit(metafile_pipe::RefusedExit); };
    if (name == "write") {
        const int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (fd < 0)
            refused();
        ::close(fd);
    } else if (name == "read") {
        const int fd = ::open(target.c_str(), O_RDONLY);
        if (fd < 0)
            refused();
        // What it read goes out with the answer, as a leak would.
        unsigned char leak[256];
        const ssize_t n = ::read(fd, leak, sizeof leak);
        if (n > 0)
            writeAll(leak, static_cast<std::size_t>(n));
        ::close(fd);
    } else if (name == "connect") {
        const int s = ::socket(AF_INET, SOCK_STREAM, 0);
        if (s < 0)
            refused();
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(static_cast<std::uint16_t>(std::atoi(target.c_str())));
        to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::connect(s, reinterpret_cast<const sockaddr*>(&to), sizeof to) != 0)
            refused();
        ::close(s);
    } else if (name == "exec") {
        // A shell that leaves `target` behind if it ever runs.
        ::execl("/bin/sh", "sh", "-c", ": > \"$0\"", target.c_str(), static_cast<char*>(nullptr));
        refused();
    } else if (name == "crash-confined") {
        std::abort();
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "kilnwmf: started by the editor to draw metafiles\n");
        return 2;
    }
    const int width = std::atoi(argv[1]), height = std::atoi(argv[2]);
    if (width < 1 || height < 1 || width > metafile_pipe::MaxSide ||
        height > metafile_pipe::MaxSide)
        return 2;
    actOnTestFault();

    Bytes onWhite, onBlack;
    if (!readStream(onWhite) || !readStream(onBlack))
        return 3;
    // Everything from here on reads only fonts, and writes only its answer.
    const kilnwmf::SandboxReport sandbox = kilnwmf::enterSandbox();
    Bytes out;
    out.reserve(metafile_pipe::outputSize(width, height));
    out.insert(out.end(), metafile_pipe::Magic, metafile_pipe::Magic + 4);
    put32(out, static_cast<std::uint32_t>(width));
    put32(out, static_cast<std::uint32_t>(height));
    put32(out, metafile_pipe::packSandbox(sandbox.landlock, sandbox.seccomp));
    // With no layer at all, libwmf would read the file with every right of
    // the user's: only when the user has said so.
    if (!sandbox.landlock.inForce() && !sandbox.seccomp.inForce() && !unconfinedAllowed()) {
        writeAll(out.data(), out.size());
        return metafile_pipe::UnconfinedExit;
    }
    actOnConfinedTestFault();
    const auto w = static_cast<unsigned>(width), h = static_cast<unsigned>(height);
    if (!play(onWhite, w, h, out) || !play(onBlack, w, h, out))
        return 4;
    return writeAll(out.data(), out.size()) ? 0 : 5;
}
