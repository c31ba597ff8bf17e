// Another program started from a test: its exit code and all it wrote.
//   const ProgramRun run = runProgram(KILNCONV_PATH, {"--type", "cur", in, out});
//   EXPECT_EQ(run.exitCode, 0) << run.err;
#pragma once

#include "files/bytes.h"

#include <string>
#include <vector>

struct ProgramRun {
    // -1 when it could not be started, was ended by a signal or did not end
    // within the time limit; `err` then says which.
    int exitCode = -1;
    std::string out; // its standard output
    std::string err; // its error output
};

struct RunOptions {
    // Written to its standard input, which is then closed: a program that
    // reads it sees these bytes and the end of the input. A program that
    // stops reading early does not stop the test.
    ByteView input{};
    // Where it starts; empty: the test's own working directory.
    std::string workingDirectory{};
};

// Runs `program` (a path) with `args` in the test's environment and waits for
// it, reading its output as it writes, for at most a minute.
ProgramRun runProgram(const std::string& program, const std::vector<std::string>& args,
                      const RunOptions& options = {});

// All that a shell command line writes to its standard output, binary safe;
// empty when it cannot be started. For tools asked a question in a test
// (icotool, python3, xdotool), where the exit code does not matter.
std::string commandOutput(const std::string& shellCommand);
