// The helper's confinement, entered once it holds its input and before
// libwmf reads a byte of it. Two layers, each kept when the other is missing:
//
//  - Landlock: files may be read only under the folders of libraries and of
//    the fonts libwmf looks for; nothing may be written, made or run, and on
//    kernels that know of it no TCP connection is made.
//  - seccomp: a list of the system calls drawing needs; any other call, an
//    open for writing included, ends the process with SIGSYS.
#pragma once

#include "codec/picture/metafile_pipe.h"

namespace kilnwmf {

struct SandboxReport {
    metafile_pipe::LayerReport landlock;
    metafile_pipe::LayerReport seccomp;
};

// Confines the process for the rest of its life. A layer the kernel refuses
// is named in one line on standard error ("kilnwmf: running without seccomp:
// the kernel does not have it") and in the report; the process carries on
// without it. A layer named by metafile_pipe::SkipLayerVariable is left out,
// as a test asks.
SandboxReport enterSandbox();

} // namespace kilnwmf
