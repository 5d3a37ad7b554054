// Whole-file compression: streams, failures and the bound on expansion.
#include <gtest/gtest.h>

#include <zlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "files/compression.h"

namespace fs = std::filesystem;

namespace {

struct TempDir {
    fs::path path;
    TempDir()
    {
        path = fs::temp_directory_path() / ("varnok_zlib_" + std::to_string(::getpid()) + "_" +
                                            std::to_string(reinterpret_cast<uintptr_t>(this)));
        fs::create_directories(path);
    }
    ~TempDir() { fs::remove_all(path); }
    std::string operator/(const std::string& name) const { return (path / name).string(); }
};

void put(const std::string& file, const std::string& bytes)
{
    std::ofstream(file, std::ios::binary) << bytes;
}

std::string get(const std::string& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

TEST(Compression, RoundTripsOfSeveralSizes)
{
    TempDir dir;
    for (size_t size : {size_t{0}, size_t{1}, size_t{4096}, size_t{4097}, size_t{300000}}) {
        std::string text;
        for (size_t i = 0; i < size; ++i)
            text += static_cast<char>('A' + (i * 7 + i / 13) % 26);
        put(dir / "in.txt", text);
        ASSERT_EQ(manip_files((dir / "in.txt").c_str(), (dir / "in.cbk").c_str(), 1), 1) << size;
        const std::string packed = get(dir / "in.cbk");
        // One plain zlib stream at level 6: zlib itself expands it.
        std::string direct(size + 1, '\0');
        uLongf len = static_cast<uLongf>(direct.size());
        ASSERT_EQ(uncompress(reinterpret_cast<Bytef*>(direct.data()), &len,
                             reinterpret_cast<const Bytef*>(packed.data()), packed.size()),
                  Z_OK);
        EXPECT_EQ(direct.substr(0, len), text);
        ASSERT_EQ(manip_files((dir / "in.cbk").c_str(), (dir / "out.txt").c_str(), 0, 0), 1);
        EXPECT_EQ(get(dir / "out.txt"), text);
    }
}

TEST(Compression, FailuresLeaveTheTargetAlone)
{
    TempDir dir;
    put(dir / "target.cfg", "OLD CONTENTS");
    put(dir / "garbage.mbk", "this is not a zlib stream at all");
    EXPECT_EQ(manip_files((dir / "garbage.mbk").c_str(), (dir / "target.cfg").c_str(), 0), 0);
    EXPECT_EQ(get(dir / "target.cfg"), "OLD CONTENTS");

    // A truncated stream.
    put(dir / "big.txt", std::string(100000, 'x') + "tail");
    ASSERT_EQ(manip_files((dir / "big.txt").c_str(), (dir / "big.mbk").c_str(), 1), 1);
    std::string packed = get(dir / "big.mbk");
    put(dir / "cut.mbk", packed.substr(0, packed.size() / 2));
    EXPECT_EQ(manip_files((dir / "cut.mbk").c_str(), (dir / "target.cfg").c_str(), 0), 0);
    EXPECT_EQ(get(dir / "target.cfg"), "OLD CONTENTS");

    // An empty file is no stream.
    put(dir / "empty.mbk", "");
    EXPECT_EQ(manip_files((dir / "empty.mbk").c_str(), (dir / "target.cfg").c_str(), 0), 0);
    EXPECT_EQ(get(dir / "target.cfg"), "OLD CONTENTS");

    // A missing input touches nothing; a missing output directory fails.
    EXPECT_EQ(manip_files((dir / "missing.mbk").c_str(), (dir / "target.cfg").c_str(), 0), 0);
    EXPECT_EQ(get(dir / "target.cfg"), "OLD CONTENTS");
    EXPECT_EQ(manip_files((dir / "big.txt").c_str(), (dir / "no/such/dir.mbk").c_str(), 1), 0);
    EXPECT_FALSE(fs::exists(dir / "missing.mbk"));
}

TEST(Compression, ExpansionStopsAtItsBound)
{
    TempDir dir;
    put(dir / "bomb.txt", std::string(2000000, '\0'));
    ASSERT_EQ(manip_files((dir / "bomb.txt").c_str(), (dir / "bomb.z").c_str(), 1), 1);
    put(dir / "target.cfg", "OLD");
    ZlibEngine engine;
    engine.max_output = 100000;
    EXPECT_NE(engine.decompress((dir / "bomb.z").c_str(), (dir / "target.cfg").c_str(), 0), 0);
    EXPECT_EQ(get(dir / "target.cfg"), "OLD");
    ZlibEngine roomy;
    EXPECT_EQ(roomy.decompress((dir / "bomb.z").c_str(), (dir / "target.cfg").c_str(), 0), 0);
    EXPECT_EQ(get(dir / "target.cfg").size(), 2000000u);
}

TEST(Compression, Percent)
{
    ZlibEngine e;
    e.length = 0;
    EXPECT_EQ(e.percent(), 100);
    e.length = 4096;
    e.total_in = 1024;
    EXPECT_EQ(e.percent(), 25);
    e.length = 20000000;
    e.total_in = 10000000;
    EXPECT_EQ(e.percent(), 50);  // total_in / (length / 100)
}
