// Drawing metafiles. libwmf has a long record of memory-safety faults, so it
// never runs in our process: the helper program kilnwmf (tools-cli/kilnwmf)
// draws the file in a child process with limits on its address space, CPU
// time and file output, and is killed when it takes longer than the time-out.
// The helper confines itself before it draws (tools-cli/kilnwmf/sandbox.h):
// it may read fonts and nothing else, and write only its answer. Its standard
// error goes nowhere; what it says of its sandbox comes back in its answer
// (metafile_pipe.h), checked, and is told in our own words.
// Its answer is checked to the byte; a child that crashes, hangs, or answers
// anything else is a fault of the metafile and changes nothing.
//
// The helper is found beside the running program (the build tree), else in
// ../libexec/pixelkiln/ from the program's real folder (an installed program),
// or where the environment variable PIXELKILN_KILNWMF points, for tests and
// unusual installs.
#pragma once

#include "codec/icon/icon_format.h"
#include "surface/bitmap.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

struct MetafileRenderLimits {
    std::chrono::milliseconds timeout{5000};
    unsigned cpuSeconds = 4;
    std::uint64_t addressSpace = std::uint64_t{512} << 20;
};

struct MetafilePicture {
    int width = 0; // the natural size (metafile.h)
    int height = 0;
    Bitmap topLeft; // its top-left min(width, keep) x min(height, keep) pixels
    // Empty when the helper drew inside both layers of its sandbox; else a
    // line for each layer it ran without, as the helper says it on its
    // standard error: "kilnwmf: running without seccomp: the kernel does not
    // have it". The programs pass it on once (once a run, once a session).
    std::string sandboxWarning;
};

// Reads and draws a metafile. Pixels it does not draw come back as
// TransparentColor. On a fault returns nullopt with the reason in `fault`.
// A helper with neither layer of its sandbox draws nothing, a fault that
// names metafile_pipe::AllowUnconfinedVariable, unless that variable is "1"
// in the environment (the helper inherits it).
std::optional<MetafilePicture> decodeMetafile(ByteView bytes, int keep, std::string& fault,
                                              const MetafileRenderLimits& limits = {});

// The two drawings of the same pixels on white and on black (3 bytes a pixel)
// as one picture: a pixel white on white and black on black was not drawn and
// is TransparentColor; one that blends with the page (smoothed text edges) is
// taken with its coverage, transparent below one half.
Bitmap combineDrawings(const std::uint8_t* onWhite, const std::uint8_t* onBlack, int width,
                       int height);

// Where the helper is looked for: PIXELKILN_KILNWMF when set and not empty,
// otherwise metafileHelperPathFor the running program's real path.
std::string metafileHelperPath();
// For the program at `programPath` (symbolic links already resolved): the
// executable "kilnwmf" in the same folder, else the one in
// "../libexec/pixelkiln/" from that folder; when neither is there, the path
// beside the program, so that the fault names where it was expected.
std::string metafileHelperPathFor(const std::string& programPath);
