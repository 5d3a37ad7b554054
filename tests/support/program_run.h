// Running the world generator and the program itself from a test. Header
// only: the generator's path comes from the test program's own build macro.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/dos.h"
#include "shell/startup.h"

namespace shell_test {

// Runs the sample world generator into dir: its exit code, or -1 when it
// could not be started or did not exit by itself.
inline int make_sample_world(const std::filesystem::path& dir)
{
    const std::string tool = std::string(VARNOK_BINARY_DIR) + "/varnok_world";
    const std::string arg = dir.string();
    char* argv[] = {const_cast<char*>(tool.c_str()), const_cast<char*>(arg.c_str()), nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, tool.c_str(), nullptr, nullptr, argv, environ) != 0)
        return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Runs the program from its entry with the words after its name: its exit
// code, or -1000 should it ever return without exiting.
inline int run_program(std::vector<std::string> words)
{
    words.insert(words.begin(), "varnok");
    std::vector<char*> argv;
    for (std::string& w : words)
        argv.push_back(w.data());
    argv.push_back(nullptr);
    try {
        program_main(static_cast<int>(words.size()), argv.data());
    } catch (const plat::ProgramExit& e) {
        return e.code;
    }
    return -1000;
}

}  // namespace shell_test
