// Running the world generator and the program itself from a test. Header
// only: the generator's path comes from the test program's own build macro.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "files/config_file.h"
#include "kit/msgbox.h"
#include "platform/dos.h"
#include "platform/fg.h"
#include "shell/startup.h"
#include "support/headless_test.h"
#include "support/run_tool.h"
#include "support/shell_world.h"
#include "support/temp_dir.h"

namespace shell_test {

// Runs the sample world generator into dir: its exit code, or -1 when it
// could not be started or did not exit by itself.
inline int generate_sample_world(const std::filesystem::path& dir)
{
    return run_tool("varnok_world", {dir.string()});
}

// The sample world of this test run, generated once: by the sample_world
// test that ctest runs before the tests needing it, or here by the first
// test that asks when a test program runs on its own. Read-only: a test
// that writes copies it first (make_sample_world).
inline const std::filesystem::path& shared_sample_world()
{
    static const std::filesystem::path dir = std::filesystem::path(VARNOK_BINARY_DIR) / "sample_world";
    if (!std::filesystem::exists(dir)) {
        // Made aside and renamed, so that the directory is whole once it exists.
        const std::filesystem::path part = dir.string() + ".part" + std::to_string(getpid());
        std::filesystem::remove_all(part);
        std::error_code ec;
        if (generate_sample_world(part) == 0)
            std::filesystem::rename(part, dir, ec);
        std::filesystem::remove_all(part, ec);
    }
    return dir;
}

// A private copy of the sample world in dir: 0, or -1 when there is none.
inline int make_sample_world(const std::filesystem::path& dir)
{
    const std::filesystem::path& world = shared_sample_world();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    std::filesystem::copy(world, dir, std::filesystem::copy_options::recursive, ec);
    return ec || !std::filesystem::exists(world) ? -1 : 0;
}

// The configuration "KOVA.CFG" in dir starts the program in campaign mode,
// as the Preferences would set it.
inline void start_in_campaign_mode(const std::filesystem::path& dir)
{
    const std::string file = (dir / "KOVA.CFG").string();
    std::vector<uint8_t> bytes = read_bytes(file);
    FILE_CONFIG_TYPE cfg;
    unpack(bytes.data(), cfg);
    cfg.flags0 = static_cast<uint8_t>((cfg.flags0 & ~CFG0_MODE_MASK) | (1 << CFG0_MODE_SHIFT));
    pack(cfg, bytes.data());
    write_bytes(file, bytes);
}

// Scripts for varnok_script: a new campaign made as a user makes it (the
// four boxes of a program started in campaign mode without one answered
// with Enter) and saved; and a campaign loaded (its turn run) and saved.
inline constexpr const char* NEW_CAMPAIGN_SCRIPT =
    "wait box\nkey enter\nwait box\nkey enter\nwait box\nkey enter\nwait box\nkey enter\n"
    "wait main_loop\nkey ctrl+s\npolls 20\nkey alt+x\n";
inline constexpr const char* SAVE_SCRIPT = "wait main_loop\nkey ctrl+s\npolls 20\nkey alt+x\n";
// SAVE_SCRIPT for a campaign played on past its player's flights: the save
// names the flight it gives the role to, or says that none is left, in a
// box the script answers.
inline constexpr const char* SAVE_TOLD_SCRIPT =
    "wait main_loop\nkey ctrl+s\nanswer boxes\npolls 20\nkey alt+x\n";

// Whether the last save in dir named a player's flight (DKOVAFLT.DAT). After
// a sortie that flight has flown its period: the next load tells which
// flight the player flies in its place, in a box the script answers.
inline bool names_player_flight(const std::filesystem::path& dir)
{
    const std::string text = read_text_file((dir / "DKOVAFLT.DAT").string());
    return !text.empty() && text.find("DKOVA_MISSION -1") == std::string::npos;
}
// script, for a load after a sortie: the boxes of the player's flight
// answered first. The load tells the flight the player flies in place of
// the one the sortie flew; after a save that named none, the flight it
// finds, when it finds one: a box or none.
inline std::string after_sortie(const std::filesystem::path&, const std::string& script)
{
    return "answer boxes\n" + script;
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

// A test that runs the program from its entry: the program's globals reset,
// a fresh directory holding the start-up files entered, and all of it
// released again afterwards. The directory's tag is tag, followed by the
// test's name when per_test is set.
class ProgramRunTest : public HeadlessTest {
protected:
    explicit ProgramRunTest(std::string tag, bool per_test)
        : tag_(std::move(tag)), per_test_(per_test)
    {
    }
    void SetUp() override
    {
        HeadlessTest::SetUp();
        plat::reset_graphics();
        reset_program_state();
        std::string name = tag_;
        if (per_test_)
            name += ::testing::UnitTest::GetInstance()->current_test_info()->name();
        dir = std::make_unique<TempDir>(name, TempDir::Enter);
        write_startup_files();
    }
    void TearDown() override
    {
        release_program();
        dir.reset();
        plat::reset_graphics();
        after_release();
        HeadlessTest::TearDown();
    }
    // What a test resets beyond the program, after it is released.
    virtual void after_release() {}

    // Runs the program with the words after its name; the exit code.
    int run(std::vector<std::string> words = {}) { return run_program(std::move(words)); }

    std::unique_ptr<TempDir> dir;

private:
    std::string tag_;
    bool per_test_;
};

// A test that runs the program on the sample world: a private copy of it
// (named by tag and the process), which the test enters, and which is
// removed again afterwards.
class SampleWorldRunTest : public HeadlessTest {
protected:
    explicit SampleWorldRunTest(std::string tag) : tag_(std::move(tag)) {}
    void SetUp() override
    {
        HeadlessTest::SetUp();
        reset_program_state();
        old_cwd = std::filesystem::current_path();
        dir = std::filesystem::temp_directory_path() / (tag_ + std::to_string(getpid()));
        std::filesystem::remove_all(dir);
        ASSERT_EQ(make_sample_world(dir), 0);
        std::filesystem::current_path(dir);
    }
    void TearDown() override
    {
        release_program();
        std::filesystem::current_path(old_cwd);
        std::filesystem::remove_all(dir);
        HeadlessTest::TearDown();
    }
    int run(std::vector<std::string> words = {}) { return run_program(std::move(words)); }

    // A new campaign made at 08:00 in dir, as a user makes it, and the given
    // number of periods flown by the sortie stand-in, each taken in and saved
    // by the program but the last, which the test's own run takes in (the
    // box of the player's flight its load shows is answered first).
    void campaign(int periods)
    {
        start_in_campaign_mode(dir);
        const std::string script = dir.string() + ".txt", picture = dir.string() + ".png";
        std::ofstream(script) << NEW_CAMPAIGN_SCRIPT;
        ASSERT_EQ(run_tool("varnok_script", {dir.string(), script, picture}), 0);
        for (int i = 0; i < periods; ++i) {
            ASSERT_EQ(run_tool("varnok_sortie", {dir.string()}), 0);
            if (i + 1 < periods) {
                std::ofstream(script) << after_sortie(dir, SAVE_TOLD_SCRIPT);
                ASSERT_EQ(run_tool("varnok_script", {dir.string(), script, picture}), 0);
            }
        }
        std::filesystem::remove(script);
        std::filesystem::remove(picture);
        // The test's run loads after the last sortie.
        if (periods > 0)
            hb.answer_boxes(13, 0);
    }

    std::filesystem::path dir, old_cwd;

private:
    std::string tag_;
};

// A run on a fresh sample world that records every message box shown.
class BoxRecordingRunTest : public SampleWorldRunTest {
protected:
    using SampleWorldRunTest::SampleWorldRunTest;
    void SetUp() override
    {
        SampleWorldRunTest::SetUp();
        box_record = &boxes;
    }
    void TearDown() override
    {
        box_record = nullptr;
        SampleWorldRunTest::TearDown();
    }

    std::vector<shown_box> boxes;
};

}  // namespace shell_test
