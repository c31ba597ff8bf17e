// Every error number has one home, platform/error.h: no other source opens
// the error_code namespace to add numbers of its own.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

TEST(ErrorNumbers, OnlyPlatformErrorHDefinesThem) {
    const fs::path src = KILN_SOURCE_DIR;
    std::string faults;
    for (const auto& entry : fs::recursive_directory_iterator(src)) {
        const std::string ext = entry.path().extension().string();
        if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp"))
            continue;
        const std::string name = fs::relative(entry.path(), src).generic_string();
        if (name == "platform/error.h")
            continue;
        std::ifstream in(entry.path());
        std::string text;
        for (int line = 1; std::getline(in, text); ++line)
            if (text.find("namespace error_code {") != std::string::npos)
                faults += "src/" + name + ":" + std::to_string(line) +
                          ": error numbers belong in platform/error.h\n";
    }
    EXPECT_TRUE(faults.empty()) << faults;
}
