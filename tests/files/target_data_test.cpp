/*
 * Checks the fixed-size target data file both ways, through encode_tgt_data, decode_tgt_data and
 * read_tgt_data_file, which report trouble in err. The bytes are a site count, 552 site records of
 * 961 bytes, a base-reference count, 77 references of 26 bytes and a 40 by 40 allegiance matrix,
 * 534082 in all. One sample is checked at fixed offsets, read back and rewritten, read from disk,
 * then spoiled a field at a time.
 */
#include "files/target_data.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>

namespace {

// The top byte is widened to unsigned before the shift, so a set high bit lands in the sign
// instead of overflowing an int.
int32_t le32(const std::vector<uint8_t>& b, size_t at)
{
    return static_cast<int32_t>(b[at] | b[at + 1] << 8 | b[at + 2] << 16 |
                                static_cast<uint32_t>(b[at + 3]) << 24);
}

// A runway with further values, a port with two approaches and junction 18, and a bridge with
// allegiance 6, a 20-character name and all 32 structure slots filled.
tgt_data_file sample()
{
    tgt_data_file f;
    tgt_site_rec air;
    air.kind = TGT_KIND_AIRFIELD;
    air.allegiance = 0;
    air.name = "RYGGE";
    air.pos = {120, 201, 3, 0, 0, 0};
    air.structures = {{48, -40, 0, 0, {1500, 45, 90}}, {46, 10, 20, 0, {}}};
    air.live_count = 2;
    air.zone = 7 * 40 + 12;
    tgt_site_rec port;
    port.kind = TGT_KIND_PORT;
    port.allegiance = 1;
    port.name = "\"Letnyaya Bay\"";
    port.pos = {399, 312, 0, 0, 0, 0};
    port.structures = {{63, 0, 0, 0, {}}, {84, 1024, 900, 0, {}}};
    port.live_count = 2;
    port.approach = {{{395, 320, 0, 0, 0}}, {{399, 312, 0, 0, 0}}};
    port.junction = 18;
    port.circuit = 0;
    tgt_site_rec bridge;
    bridge.kind = 3;
    bridge.allegiance = 6;
    bridge.name = std::string(20, 'B');
    bridge.pos = {200, 95, 0, 512, 512, 0};
    for (int k = 0; k < 32; ++k) bridge.structures.push_back({17, k, 2 * k, 0, {}});
    bridge.live_count = 32;
    f.sites = {air, port, bridge};
    f.brefs = {{TGT_KIND_AIRFIELD, "RYGGE", 0}, {TGT_KIND_PORT, "\"Letnyaya Bay\"", 1}};
    for (size_t i = 0; i < f.alleg_mtx.size(); ++i) f.alleg_mtx[i] = static_cast<uint8_t>(i % 7);
    return f;
}

}  // namespace

TEST(TargetData, LayoutAndRoundTrip)
{
    std::string err;
    const std::vector<uint8_t> bytes = encode_tgt_data(sample(), err);
    ASSERT_EQ(bytes.size(), 534082u) << err;
    EXPECT_EQ(le32(bytes, 0), 3);
    EXPECT_EQ(le32(bytes, 530476), 2);
    EXPECT_EQ(bytes[532482 + 41], 41 % 7);                 // row 1, column 1
    // Port record: approach count, junction, circuit at their offsets.
    const size_t port = 4 + 961;
    // Inside a record: kind at 0, allegiance at 1, name at 2, six position values from 26, live
    // count at 50, 32 structures of 25 bytes from 58, approach count at 858, five 20-byte
    // approaches from 859, junction at 959, circuit at 960.
    EXPECT_EQ(bytes[port + 858], 2);
    EXPECT_EQ(bytes[port + 959], 18);
    EXPECT_EQ(bytes[port + 960], 0);
    EXPECT_EQ(le32(bytes, port + 26), 399);
    // Airfield: first structure's third further value (runway heading).
    EXPECT_EQ(le32(bytes, 4 + 58 + 13 + 8), 90);
    // Unused site slot and base reference, as the simulator leaves them.
    const size_t unused = 4 + 3 * 961;
    // The checked bytes of an empty slot are 0xFF, so its live count reads -1; the third base
    // reference, past the two in use, also starts with 0xFF.
    EXPECT_EQ(bytes[unused], 0xFF);
    EXPECT_EQ(le32(bytes, unused + 50), -1);
    EXPECT_EQ(bytes[unused + 58 + 31 * 25], 0xFF);
    EXPECT_EQ(bytes[unused + 858], 0xFF);
    EXPECT_EQ(bytes[unused + 960], 0xFF);
    EXPECT_EQ(bytes[530480 + 2 * 26], 0xFF);

    tgt_data_file back;
    ASSERT_TRUE(decode_tgt_data(bytes.data(), bytes.size(), "VESKARO.BIN", back, err)) << err;
    ASSERT_EQ(back.sites.size(), 3u);
    EXPECT_EQ(back.sites[1].name, "\"Letnyaya Bay\"");
    EXPECT_EQ(back.sites[1].approach.size(), 2u);
    EXPECT_EQ(back.sites[2].structures.size(), 32u);        // no terminator needed
    EXPECT_EQ(back.sites[2].pos[3], 512);
    EXPECT_EQ(back.sites[0].structures[0].extra[2], 90);
    EXPECT_EQ(back.brefs[1].refnum, 1);
    EXPECT_EQ(back.alleg_mtx, sample().alleg_mtx);
    EXPECT_EQ(encode_tgt_data(back, err), bytes);           // write, read, write: same bytes
}

TEST(TargetData, FileOnDiskAndMissingFile)
{
    TempDir dir("tgtdat");
    const std::string path = dir.file("VESKARO.BIN");
    std::string err;
    const std::vector<uint8_t> bytes = encode_tgt_data(sample(), err);
    write_bytes(path, bytes);
    tgt_data_file back;
    EXPECT_TRUE(read_tgt_data_file(path, back, err)) << err;
    EXPECT_EQ(back.sites.size(), 3u);
    std::filesystem::remove(path);
    EXPECT_FALSE(read_tgt_data_file(path, back, err));
    EXPECT_EQ(err, "Can't open the file " + path);
    // A file whose read fails (here one that answers every read at its
    // start with an I/O error) is told by that error, not as a file that
    // holds no bytes.
    std::filesystem::create_symlink("/proc/self/mem", path);
    EXPECT_FALSE(read_tgt_data_file(path, back, err));
    EXPECT_EQ(err, path + ": " + std::strerror(EIO));
}

// Every bound is refused with a message, both on the way in and on the way out.
TEST(TargetData, RefusesWhatBreaksABound)
{
    std::string err;
    const std::vector<uint8_t> good = encode_tgt_data(sample(), err);
    tgt_data_file out;

    // One byte short is refused, the message names the size wanted, and out is left with no sites.
    EXPECT_FALSE(decode_tgt_data(good.data(), good.size() - 1, "VESKARO.BIN", out, err));
    EXPECT_NE(err.find("534082"), std::string::npos);
    EXPECT_TRUE(out.sites.empty());

    struct Case {
        const char* what;
        std::function<void(std::vector<uint8_t>&)> spoil;
    };
    const size_t port = 4 + 961;
    // Where the sample holds the largest value that passes, the spoil is one more: a 21-character
    // name, allegiance 7, live count 33, junction 19. The refnum case gives the second base
    // reference the first one's number, 0.
    const Case cases[] = {
        {"site count", [](auto& b) { b[0] = 0x29; b[1] = 0x02; }},                 // 553
        {"negative site count", [](auto& b) { b[3] = 0x80; }},
        {"no site", [](auto& b) { b[0] = 0; }},
        {"all zero", [](auto& b) { std::fill(b.begin(), b.end(), uint8_t{0}); }},
        {"base-reference count", [](auto& b) { b[530476] = 78; }},
        {"name without end", [](auto& b) { std::memset(&b[4 + 2], 'A', 24); }},
        {"name of 21", [](auto& b) { std::memset(&b[4 + 2], 'A', 21); b[4 + 23] = 0; }},
        {"site kind", [](auto& b) { b[4] = 19; }},
        {"allegiance", [](auto& b) { b[5] = 7; }},
        {"x sector", [](auto& b) { b[4 + 26] = 0x90; b[4 + 27] = 0x01; }},     // 400
        {"live count", [](auto& b) { b[4 + 50] = 33; }},
        {"structure kind", [](auto& b) { b[4 + 58] = 85; }},
        {"approach count", [=](auto& b) { b[port + 858] = 6; }},
        {"approach outside", [=](auto& b) { b[port + 859 + 3] = 0x80; }},
        {"junction", [=](auto& b) { b[port + 959] = 19; }},
        {"refnum", [](auto& b) { b[530480 + 26 + 25] = 0; }},
        {"airfields over 150", [](auto& b) {
             // Copies the airfield record into slots 1 to 150, making 151 airfields, one over the
             // limit.
             b[0] = 151;
             for (int i = 1; i < 151; ++i) std::memcpy(&b[4 + i * 961], &b[4], 961);
         }},
    };
    // Each case spoils a fresh copy of the good bytes. The message must start with the file name
    // and ": ", and out must hold no sites after the refusal.
    for (const Case& c : cases) {
        std::vector<uint8_t> bad = good;
        c.spoil(bad);
        err.clear();
        EXPECT_FALSE(decode_tgt_data(bad.data(), bad.size(), "VESKARO.BIN", out, err)) << c.what;
        EXPECT_EQ(err.rfind("VESKARO.BIN: ", 0), 0u) << c.what << ": " << err;
        EXPECT_TRUE(out.sites.empty()) << c.what;
    }

    // The encoder keeps the same bounds and gives back an empty vector for a 21-character name,
    // six approaches, or a base reference number used twice.
    tgt_data_file f = sample();
    f.sites[0].name = std::string(21, 'X');
    EXPECT_TRUE(encode_tgt_data(f, err).empty());
    f = sample();
    f.sites[1].approach.resize(6);
    EXPECT_TRUE(encode_tgt_data(f, err).empty());
    f = sample();
    f.brefs[0].refnum = 1;
    EXPECT_TRUE(encode_tgt_data(f, err).empty());
}
