// The converter the build made (KILNCONV_PATH), run from a core test.
//   const ProgramRun run = kilnconv({"--type", "ico4", in, out});
#pragma once

#include "support/run_program.h"

inline ProgramRun kilnconv(const std::vector<std::string>& args, const RunOptions& options = {}) {
    return runProgram(KILNCONV_PATH, args, options);
}
