// Files of the private working directory are written without a sync to the
// disk; every other file keeps the full safe write.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "platform/dos.h"
#include "platform/fg.h"
#include "support/headless_test.h"
#include "kit/screen.h"

namespace fs = std::filesystem;

namespace {

std::string read_all(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(WorkingFile, OnlyFilesDirectlyInTheWorkingDirectoryCount)
{
    const std::string dir = plat::work_dir();
    EXPECT_TRUE(plat::is_working_file(plat::work_path("a.tmp")));
    EXPECT_TRUE(plat::is_working_file(dir + "/./n.tmp"));
    EXPECT_FALSE(plat::is_working_file("a.tmp"));
    EXPECT_FALSE(plat::is_working_file(dir));
    EXPECT_FALSE(plat::is_working_file(dir + "/"));
    EXPECT_FALSE(plat::is_working_file(dir + "/sub/a.tmp"));
    EXPECT_FALSE(plat::is_working_file(dir + "/../a.tmp"));
    EXPECT_FALSE(plat::is_working_file(dir + "x/a.tmp"));
    EXPECT_FALSE(plat::is_working_file(""));
}

TEST(WorkingFile, UnsyncedWriteStillReplacesTheFileWhole)
{
    const std::string path = plat::work_path("w.tmp");
    std::ofstream(path, std::ios::binary) << "old contents";
    const std::string text = "new";
    std::string error;
    ASSERT_TRUE(plat::write_file_safely(path, text.data(), text.size(), &error,
                                        plat::WriteSync::working_file))
        << error;
    EXPECT_EQ(read_all(path), "new");
    for (const auto& e : fs::directory_iterator(plat::work_dir()))
        EXPECT_EQ(e.path().filename().string().rfind(".w.tmp", 0), std::string::npos)
            << "temporary left behind: " << e.path();
    // A failed write leaves the old file as it was, whatever the sync.
    plat::SafeWriter w(path, plat::WriteSync::working_file);
    ASSERT_TRUE(w.write("abandoned"));
    // no commit: the destructor discards
}

class WorkingPicture : public HeadlessTest {};

TEST_F(WorkingPicture, WindowPictureInTheWorkingDirectoryIsWrittenAndReadBack)
{
    fg_setmode(24);
    fg_setcolor(77);
    fg_clprect(10, 29, 20, 24);
    const std::string path = plat::work_path("k.tmp");
    ASSERT_EQ(fg_makepcx(10, 29, 20, 24, path.c_str()), 0);
    fg_setcolor(0);
    fg_clprect(0, 639, 0, 399);
    fg_move(10, 20);
    ASSERT_EQ(fg_showpcx(path.c_str(), 3), 0);
    EXPECT_EQ(fg_getpixel(10, 20), 77);
    EXPECT_EQ(fg_getpixel(29, 24), 77);
    EXPECT_EQ(fg_getpixel(30, 24), 0);
}

}  // namespace

// A program that made its working directory leaves none behind when it
// ends: the child process makes its own, writes a file in it, names it to
// the test and exits; the directory is gone then.
TEST(WorkingFile, TheWorkingDirectoryIsRemovedWhenTheProgramEnds)
{
    plat::work_dir_remove();   // the child makes a directory of its own
    int names[2];
    ASSERT_EQ(::pipe(names), 0);
    std::fflush(nullptr);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(names[0]);
        const std::string dir = plat::work_dir();
        std::ofstream(plat::work_path("left.tmp")) << "x";
        if (::write(names[1], dir.data(), dir.size()) != static_cast<ssize_t>(dir.size()))
            ::_exit(2);
        ::close(names[1]);
        std::exit(0);
    }
    ::close(names[1]);
    std::string dir;
    char buf[256];
    for (ssize_t n; (n = ::read(names[0], buf, sizeof buf)) > 0;)
        dir.append(buf, static_cast<size_t>(n));
    ::close(names[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_FALSE(dir.empty());
    EXPECT_FALSE(fs::exists(dir)) << dir;
}
