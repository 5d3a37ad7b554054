/*
 * Checks the fixed little-endian byte layouts that pack and unpack give the plan's record types:
 * field offsets, round trips and that no packer writes past its size. Each record is packed into a
 * guarded buffer and read back by offset.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "model/plan_types.h"

namespace {

// Reads the little-endian int32 at offset off.
int32_t at32(const std::vector<uint8_t>& b, size_t off) { return get_i32(b.data() + off); }

template <class T>
std::vector<uint8_t> packed(const T& r, size_t size)
{
    // One guard byte past the end catches a packer that writes too far.
    std::vector<uint8_t> b(size + 1, 0xAB);
    // pack takes only the destination pointer, so the guard byte is the only check on how far it
    // writes.
    pack(r, b.data());
    EXPECT_EQ(b[size], 0xAB) << "packer wrote past its size";
    return b;
}

}  // namespace

// put_i32 stores the low byte first: -2 is FE FF FF FF and 0x01020304 is 04 03 02 01.
TEST(PackedRecords, LittleEndianFields)
{
    uint8_t b[4];
    put_i32(b, -2);
    EXPECT_EQ(b[0], 0xFE);
    EXPECT_EQ(b[3], 0xFF);
    put_i32(b, 0x01020304);
    EXPECT_EQ(b[0], 0x04);
    EXPECT_EQ(b[3], 0x01);
    EXPECT_EQ(get_i32(b), 0x01020304);
    put_i16(b, -300);
    EXPECT_EQ(get_i16(b), -300);
}

TEST(PackedRecords, PositionAndWaypointLayout)
{
    THR_POS_TYPE p{1, 2, 3, 4, 5, 6};
    auto b = packed(p, THR_POS_SIZE);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(at32(b, 4 * i), i + 1);

    // Each field takes four bytes, so field i sits at offset 4*i.
    FULL_WYPT_TYPE w{10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21};
    auto wb = packed(w, FULL_WYPT_SIZE);
    // index, x, y, alt, x_off, y_off, action, hour, minute, second, reserved1, reserved2
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(at32(wb, 4 * i), 10 + i);

    FULL_WYPT_TYPE back;
    unpack(wb.data(), back);
    EXPECT_EQ(back.second, 19);
    EXPECT_EQ(back.reserved2, 21);

    // Three int32 values; the third, at offset 8, holds the seconds.
    WPT_TIME_TYPE t{23, 59, 58};
    auto tb = packed(t, WPT_TIME_SIZE);
    EXPECT_EQ(at32(tb, 0), 23);
    EXPECT_EQ(at32(tb, 8), 58);
}

TEST(PackedRecords, WaypointFromPositionDropsTheSixthValue)
{
    THR_POS_TYPE p{7, 8, 9, 10, 11, 99};
    // x comes from the first value and y_off from the fifth; the index comes from the second
    // argument.
    FULL_WYPT_TYPE w = wypt_from_pos(p, 3);
    EXPECT_EQ(w.index, 3);
    EXPECT_EQ(w.x, 7);
    EXPECT_EQ(w.y_off, 11);
    EXPECT_EQ(w.action, 0);  // the sixth value does not leak into action
}

// The fields are unaligned: day, hour and minute are bytes 0 to 2, the int32 fields follow at 3, 7
// and 11, and index is byte 15.
TEST(PackedRecords, TimeslotIsSixteenBytesWithOddOffsets)
{
    TIMESLOT_TYPE t;
    t.day = -1;
    t.hour = 23;
    t.minute = 59;
    t.action = 15;
    t.mis_type = 13;
    t.mission = 0x12345678;
    t.index = 5;
    auto b = packed(t, TIMESLOT_SIZE);
    EXPECT_EQ(b[0], 0xFF);
    EXPECT_EQ(b[1], 23);
    EXPECT_EQ(b[2], 59);
    EXPECT_EQ(at32(b, 3), 15);
    EXPECT_EQ(at32(b, 7), 13);
    EXPECT_EQ(at32(b, 11), 0x12345678);
    EXPECT_EQ(b[15], 5);
    TIMESLOT_TYPE back;
    unpack(b.data(), back);
    EXPECT_EQ(back.day, -1);
    EXPECT_EQ(back.mission, 0x12345678);
    EXPECT_EQ(back.index, 5);
}

// The packed name runs through byte 17, values sit at 18 to 23, the flag at 24 and the position
// from 25; unpack ends the name after 17 characters even without a packed terminator.
TEST(PackedRecords, PilotRecordsTerminateTheirNames)
{
    FULL_PILOT_TYPE p;
    std::memset(p.name, 'A', sizeof p.name);  // no terminator in memory
    for (int i = 0; i < 6; ++i)
        p.values[i] = static_cast<uint8_t>(200 + i);
    p.flag = -3;
    p.pos = THR_POS_TYPE{100, 200, 30, 1024, 2047, 5};
    auto b = packed(p, FULL_PILOT_SIZE);
    EXPECT_EQ(b[17], 'A');
    EXPECT_EQ(b[18], 200);
    EXPECT_EQ(b[23], 205);
    EXPECT_EQ(static_cast<int8_t>(b[24]), -3);
    EXPECT_EQ(at32(b, 25), 100);
    EXPECT_EQ(at32(b, 45), 5);
    FULL_PILOT_TYPE back;
    unpack(b.data(), back);
    EXPECT_EQ(std::strlen(back.name), 17u);
    EXPECT_EQ(back.pos.y, 200);

    // This record's name runs through byte 19 with the values right after it, and unpack limits it
    // to 19 characters.
    PILOT_MISSNFILE_TYPE q;
    std::memset(q.name, 'B', sizeof q.name);
    q.values[5] = 9;
    auto qb = packed(q, PILOT_MISSNFILE_SIZE);
    EXPECT_EQ(qb[19], 'B');
    EXPECT_EQ(qb[25], 9);
    PILOT_MISSNFILE_TYPE qback;
    unpack(qb.data(), qback);
    EXPECT_EQ(std::strlen(qback.name), 19u);
}

// qty_nodes comes first, then 28-byte nodes of seven int32 values from offset 4; node 9's action
// sits at 4 + 9*28 + 24.
TEST(PackedRecords, AttackRouteLayout)
{
    ATTK_ROUTE_TYPE r;
    r.qty_nodes = 4;
    r.node[0] = ATTK_NODE_TYPE{-5, 6, 700, 0, 0, 0, 0};
    r.node[9] = ATTK_NODE_TYPE{1, 2, 3, 4, 5, 6, 2};
    auto b = packed(r, ATTK_ROUTE_SIZE);
    EXPECT_EQ(at32(b, 0), 4);
    EXPECT_EQ(at32(b, 4), -5);
    EXPECT_EQ(at32(b, 12), 700);
    EXPECT_EQ(at32(b, 4 + 9 * 28 + 24), 2);  // action of the last node
    ATTK_ROUTE_TYPE back;
    unpack(b.data(), back);
    EXPECT_EQ(back.node[9].p5, 6);
}

// coord packs two int32 values and rect four, in declaration order.
TEST(PackedRecords, ScreenTypes)
{
    auto cb = packed(coord{3, -4}, COORD_SIZE);
    EXPECT_EQ(at32(cb, 4), -4);
    auto rb = packed(rect{1, 2, 3, 4}, RECT_SIZE);
    EXPECT_EQ(at32(rb, 12), 4);
}
