// The script runner on the sample world: the program's exit code comes back
// and its last screen is written as a PNG picture.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/program_run.h"
#include "support/temp_dir.h"

namespace {

// Runs the runner with the words; its exit code, or -1.
int run_runner(std::vector<std::string> words)
{
    words.insert(words.begin(), std::string(VARNOK_BINARY_DIR) + "/varnok_script");
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    int started = posix_spawn(&pid, argv[0], &quiet, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&quiet);
    if (started != 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(VarnokScript, RunsTheProgramOnTheSampleWorldAndSavesItsScreen)
{
    TempDir tmp("script");
    const std::string world = tmp.file("world");
    ASSERT_EQ(shell_test::make_sample_world(world), 0);
    struct Case {
        const char* script;
        int code;
    } cases[] = {
        {"# leave once the desktop runs\nwait main_loop\nkey alt+x\n", 0},
        {"wait main_loop\n", 125},   // the script runs dry: the run ends, the screen is kept
        {"wait nothing\n", 2},       // a bad script is refused before the program starts
    };
    int n = 0;
    for (const Case& c : cases) {
        const std::string script = tmp.file("s" + std::to_string(n) + ".txt");
        const std::string png = tmp.file("s" + std::to_string(n++) + ".png");
        write_text_file(script, c.script);
        EXPECT_EQ(run_runner({world, script, png}), c.code) << c.script;
        const std::vector<uint8_t> bytes = read_bytes(png);
        if (c.code == 2) {
            EXPECT_TRUE(bytes.empty()) << c.script;
            continue;
        }
        ASSERT_GT(bytes.size(), 8u) << c.script;
        EXPECT_EQ(std::string(bytes.begin() + 1, bytes.begin() + 4), "PNG") << c.script;
    }
}

}  // namespace
