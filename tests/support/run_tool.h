// Running one of the project's tools (built beside the test and benchmark
// programs) as a user would: a fresh process each time. Header only, without
// the test framework, so that the benchmarks use it too; the tools' folder
// comes from the program's own VARNOK_BINARY_DIR.
#pragma once

#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

namespace shell_test {

// Runs the tool with the words after its name, its standard output dropped
// (and its error output too when quiet_errors): its exit code, or -1 when
// it could not be started or did not exit by itself.
inline int run_tool(const std::string& name, const std::vector<std::string>& words, bool quiet_errors = false)
{
    const std::string tool = std::string(VARNOK_BINARY_DIR) + "/" + name;
    std::vector<std::string> all{tool};
    all.insert(all.end(), words.begin(), words.end());
    std::vector<char*> argv;
    for (std::string& w : all)
        argv.push_back(w.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    if (quiet_errors)
        posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int started = posix_spawn(&pid, tool.c_str(), &quiet, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&quiet);
    if (started != 0)
        return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace shell_test
