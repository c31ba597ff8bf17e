// The test programs do not sit beside the metafile helper, so they are told
// where the build put it (unless the environment already says).
#include <cstdlib>

namespace {
const bool helperNamed = ::setenv("PIXELKILN_KILNWMF", KILNWMF_PATH, 0) == 0;
}
