#pragma once
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/store/TempDir.h"

namespace lark::test {

// The desktop program built next to the test binary.
inline std::filesystem::path program() {
    return std::filesystem::read_symlink("/proc/self/exe").parent_path() / "larkmeadow";
}

struct ProcessResult {
    int status = -1;
    std::string out, err;
};

// Runs the program with `args`, `input` on its standard input; its outputs are kept in `dir`.
inline ProcessResult run(const std::string& args, const std::string& input, const TempDir& dir) {
    std::ofstream(dir.file("in.txt"), std::ios::binary) << input;
    // No display and no sound device: the modes under test must not need them.
    std::string cmd = "env -u DISPLAY SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/dev/null " +
                      program().string() + " " + args + " < " + dir.file("in.txt") + " > " +
                      dir.file("out.txt") + " 2> " + dir.file("err.txt");
    ProcessResult r;
    int raw = std::system(cmd.c_str());
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.out = readBytes(dir.file("out.txt"));
    r.err = readBytes(dir.file("err.txt"));
    return r;
}

}  // namespace lark::test
