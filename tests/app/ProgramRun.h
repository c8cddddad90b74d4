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
    bool timedOut = false;  // killed at its time limit: the program hung
    std::string out, err;
};

struct RunLimits {
    int seconds = 120;     // a hang fails the test instead of stopping the suite
    long fileBlocks = -1;  // the shell's file-size limit (ulimit -f, 512-byte blocks); -1 for none
};

// Runs the program with `args`, `input` on its standard input; its outputs are kept in `dir`.
inline ProcessResult run(const std::string& args, const std::string& input, const TempDir& dir,
                         RunLimits limits = {}) {
    std::ofstream(dir.file("in.txt"), std::ios::binary) << input;
    // No display, no video driver and no sound device: the modes under test must not need them, and a
    // driver set around the tests would give the desktop mode a window it should not have.
    std::string cmd =
        (limits.fileBlocks >= 0 ? "ulimit -f " + std::to_string(limits.fileBlocks) + "; " : "") +
        "exec timeout -k 5 " + std::to_string(limits.seconds) +
        " env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER SDL_AUDIODRIVER=disk "
        "SDL_DISKAUDIOFILE=/dev/null " +
        program().string() + " " + args + " < " + dir.file("in.txt") + " > " + dir.file("out.txt") + " 2> " +
        dir.file("err.txt");
    ProcessResult r;
    int raw = std::system(cmd.c_str());
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.timedOut = r.status == 124 || r.status == 137;
    r.out = readBytes(dir.file("out.txt"));
    r.err = readBytes(dir.file("err.txt"));
    return r;
}

}  // namespace lark::test
