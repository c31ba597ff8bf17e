// What the editor and its metafile helper, kilnwmf, say to each other.
//
//   kilnwmf WIDTH HEIGHT
//   stdin:  two play streams (metafile.h), each a 32-bit little-endian length
//           and its bytes: the first is drawn on white, the second on black.
//   stdout: "KWMF", WIDTH and HEIGHT as 32-bit little-endian values, the
//           sandbox it drew in (a 32-bit little-endian value: Landlock's
//           state in the low 16 bits, seccomp's in the high 16; see
//           LayerState), then the two drawings, WIDTH x HEIGHT pixels each,
//           rows top down, 3 bytes (red, green, blue) a pixel.
//   exit:   0 once all of it is written; UnconfinedExit, after the header
//           alone, when it lacks both layers and was not allowed to draw
//           without them; anything else is a failure.
//
// The editor trusts none of it: the sizes must be the ones it asked for, the
// states ones it knows and the length exact. It says what a missing layer
// means in its own words (layerReason), never in the helper's.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace metafile_pipe {

inline constexpr char Magic[4] = {'K', 'W', 'M', 'F'};
inline constexpr std::size_t HeaderSize = 16;
// The largest side the helper draws; the editor keeps far less.
inline constexpr int MaxSide = 2048;
// The largest play stream the helper reads.
inline constexpr std::uint32_t MaxStream = 128u << 20;

inline constexpr std::size_t outputSize(int width, int height) {
    return HeaderSize + 2 * 3 * static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
}

// Set in the helper's environment by tests only: "hang", "crash", "spin"
// (burn CPU), "hog" (take 768 MiB), "file" (write a file), "flood" (write
// without end) or "garbage" (a wrong header); or, once the helper has read its
// input and confined itself, "write:PATH" (create PATH), "read:PATH" (read
// PATH and send it back), "connect:PORT" (a TCP connection to 127.0.0.1),
// "exec:PATH" (a shell that creates PATH) or "crash-confined" (abort).
inline constexpr const char* FaultVariable = "KILNWMF_TEST_FAULT";

// Why a layer of the sandbox is missing, in the low byte of its 16 bits; the
// high byte holds the errno of a Refused layer (0 when there was none).
enum class LayerState : std::uint8_t {
    InForce = 0,
    NotInKernel = 1,  // ENOSYS or EINVAL: a kernel built without it
    TurnedOff = 2,    // EOPNOTSUPP: built in, turned off at boot
    Refused = 3,      // any other errno
    NotBuilt = 4,     // libseccomp could not make the filter
    SkippedByTest = 5 // SkipLayerVariable
};
inline constexpr std::uint8_t LastLayerState = 5;

// The words after "running without LAYER: "; empty for a layer in force.
inline std::string layerReason(LayerState state, int error) {
    switch (state) {
    case LayerState::InForce:
        return "";
    case LayerState::NotInKernel:
        return "the kernel does not have it";
    case LayerState::TurnedOff:
        return "it is turned off in this kernel";
    case LayerState::Refused:
        return error != 0 ? std::strerror(error) : "the kernel refused it";
    case LayerState::NotBuilt:
        return "its filter could not be built";
    case LayerState::SkippedByTest:
        return "skipped for a test (KILNWMF_TEST_SKIP_LAYER)";
    }
    return "";
}

// One layer as the header carries it.
struct LayerReport {
    LayerState state = LayerState::InForce;
    std::uint8_t error = 0; // a Refused layer's errno, when it fits
    bool inForce() const { return state == LayerState::InForce; }
};

inline constexpr std::uint32_t packSandbox(LayerReport landlock, LayerReport seccomp) {
    const auto half = [](LayerReport r) {
        return static_cast<std::uint32_t>(r.state) | std::uint32_t{r.error} << 8;
    };
    return half(landlock) | half(seccomp) << 16;
}

// Set by tests only, in the helper's environment: "landlock", "seccomp" or
// "both" makes the helper leave out that layer as if the kernel lacked it
// (LayerState::SkippedByTest), so that what the programs say of a missing
// layer can be tested on any kernel. Read by kilnwmf alone.
inline constexpr const char* SkipLayerVariable = "KILNWMF_TEST_SKIP_LAYER";

// When it is "1" the helper draws even with neither layer in force; without
// it a helper that lacks both refuses (UnconfinedExit). The user's choice,
// inherited from kilnconv's or the editor's environment.
inline constexpr const char* AllowUnconfinedVariable = "PIXELKILN_ALLOW_UNCONFINED_WMF";
inline constexpr int UnconfinedExit = 8;

// The exit status of a helper whose sandbox refused what it tried (a file
// outside the font and library folders, a connection).
inline constexpr int RefusedExit = 7;

} // namespace metafile_pipe
