/*
 * Converts between waypoints and positions, and writes and reads file records byte by byte. The
 * put_/get_ helpers fix little-endian order. put_i32s and take_i32 step a cursor through
 * consecutive 32-bit fields, and each pack/unpack pair walks the same fields in the same order so
 * the offsets match. take_text ends each fixed-width name it reads with a terminator.
 */
#include "model/plan_types.h"

#include <cstring>
#include <initializer_list>

// Fields with no position counterpart (action, time, reserved values, load_handed_over) keep their
// defaults.
FULL_WYPT_TYPE wypt_from_pos(const THR_POS_TYPE& p, int index)
{
    FULL_WYPT_TYPE w;
    w.index = index;
    w.x = p.x;
    w.y = p.y;
    w.alt = p.alt;
    w.x_off = p.x_off;
    w.y_off = p.y_off;
    return w;
}

THR_POS_TYPE extract_pos(const FULL_WYPT_TYPE& w)
{
    // extra stays at its default 0, so a round trip through wypt_from_pos loses it.
    THR_POS_TYPE p;
    p.x = w.x;
    p.y = w.y;
    p.alt = w.alt;
    p.x_off = w.x_off;
    p.y_off = w.y_off;
    return p;
}

void put_i8(uint8_t* out, int8_t v) { out[0] = static_cast<uint8_t>(v); }

void put_i16(uint8_t* out, int16_t v)
{
    // Casting to unsigned first makes the shifts well defined for negative values: -2 becomes
    // 0xFFFE, written as FE then FF.
    uint16_t u = static_cast<uint16_t>(v);
    out[0] = static_cast<uint8_t>(u & 0xFF);
    out[1] = static_cast<uint8_t>(u >> 8);
}

void put_i32(uint8_t* out, int32_t v)
{
    uint32_t u = static_cast<uint32_t>(v);
    for (int i = 0; i < 4; ++i)
        out[i] = static_cast<uint8_t>((u >> (8 * i)) & 0xFF);
}

int8_t get_i8(const uint8_t* in) { return static_cast<int8_t>(in[0]); }

int16_t get_i16(const uint8_t* in)
{
    // Bytes 0x34 then 0x12 give 0x1234. Bytes FF FF give -1 through the final signed cast.
    return static_cast<int16_t>(static_cast<uint16_t>(in[0] | (in[1] << 8)));
}

int32_t get_i32(const uint8_t* in)
{
    uint32_t u = 0;
    for (int i = 0; i < 4; ++i)
        u |= static_cast<uint32_t>(in[i]) << (8 * i);
    return static_cast<int32_t>(u);
}

namespace {

// out refers to the caller's own pointer parameter, so advancing it moves only that pack call's
// cursor.
void put_i32s(uint8_t*& out, std::initializer_list<int32_t> vals)
{
    for (int32_t v : vals) {
        put_i32(out, v);
        out += 4;
    }
}

int32_t take_i32(const uint8_t*& in)
{
    int32_t v = get_i32(in);
    in += 4;
    return v;
}

// Copies a fixed-width text field and guarantees its terminator.
void take_text(const uint8_t*& in, char* dst, size_t width)
{
    std::memcpy(dst, in, width);
    // A name that fills the whole width loses its last byte to the terminator. The cursor advances
    // by the full width either way.
    dst[width - 1] = '\0';
    in += width;
}

}  // namespace

void pack(const THR_POS_TYPE& r, uint8_t* out)
{
    // Six 32-bit fields in declaration order make 24 bytes, THR_POS_SIZE.
    put_i32s(out, {r.x, r.y, r.alt, r.x_off, r.y_off, r.extra});
}

void unpack(const uint8_t* in, THR_POS_TYPE& r)
{
    r.x = take_i32(in);
    r.y = take_i32(in);
    r.alt = take_i32(in);
    r.x_off = take_i32(in);
    r.y_off = take_i32(in);
    r.extra = take_i32(in);
}

void pack(const FULL_WYPT_TYPE& r, uint8_t* out)
{
    // Twelve fields make 48 bytes. load_handed_over is not written, and unpack leaves it
    // untouched.
    put_i32s(out, {r.index, r.x, r.y, r.alt, r.x_off, r.y_off, r.action, r.hour, r.minute,
                   r.second, r.reserved1, r.reserved2});
}

void unpack(const uint8_t* in, FULL_WYPT_TYPE& r)
{
    r.index = take_i32(in);
    r.x = take_i32(in);
    r.y = take_i32(in);
    r.alt = take_i32(in);
    r.x_off = take_i32(in);
    r.y_off = take_i32(in);
    r.action = take_i32(in);
    r.hour = take_i32(in);
    r.minute = take_i32(in);
    r.second = take_i32(in);
    r.reserved1 = take_i32(in);
    r.reserved2 = take_i32(in);
}

void pack(const WPT_TIME_TYPE& r, uint8_t* out) { put_i32s(out, {r.hour, r.minute, r.second}); }

void unpack(const uint8_t* in, WPT_TIME_TYPE& r)
{
    r.hour = take_i32(in);
    r.minute = take_i32(in);
    r.second = take_i32(in);
}

void pack(const coord& r, uint8_t* out) { put_i32s(out, {r.x, r.y}); }

void unpack(const uint8_t* in, coord& r)
{
    r.x = take_i32(in);
    r.y = take_i32(in);
}

void pack(const rect& r, uint8_t* out) { put_i32s(out, {r.x1, r.y1, r.x2, r.y2}); }

void unpack(const uint8_t* in, rect& r)
{
    r.x1 = take_i32(in);
    r.y1 = take_i32(in);
    r.x2 = take_i32(in);
    r.y2 = take_i32(in);
}

void pack(const TIMESLOT_TYPE& r, uint8_t* out)
{
    // Mixed widths at fixed offsets with no padding: three single bytes, three 32-bit values from
    // offset 3, and the index at 15, 16 bytes in all.
    put_i8(out + 0, r.day);
    put_i8(out + 1, r.hour);
    put_i8(out + 2, r.minute);
    put_i32(out + 3, r.action);
    put_i32(out + 7, r.mis_type);
    put_i32(out + 11, r.mission);
    put_i8(out + 15, r.index);
}

void unpack(const uint8_t* in, TIMESLOT_TYPE& r)
{
    r.day = get_i8(in + 0);
    r.hour = get_i8(in + 1);
    r.minute = get_i8(in + 2);
    r.action = get_i32(in + 3);
    r.mis_type = get_i32(in + 7);
    r.mission = get_i32(in + 11);
    r.index = get_i8(in + 15);
}

void pack(const FULL_PILOT_TYPE& r, uint8_t* out)
{
    // The name is written raw, all 18 bytes, then values at 18, the flag at 24 and the position's
    // 24 bytes from 25, 49 bytes in all.
    std::memcpy(out, r.name, 18);
    std::memcpy(out + 18, r.values, 6);
    put_i8(out + 24, r.flag);
    pack(r.pos, out + 25);
}

void unpack(const uint8_t* in, FULL_PILOT_TYPE& r)
{
    // take_text advances only the copy p. The other fields are read at fixed offsets from in.
    const uint8_t* p = in;
    take_text(p, r.name, 18);
    std::memcpy(r.values, in + 18, 6);
    r.flag = get_i8(in + 24);
    unpack(in + 25, r.pos);
}

void pack(const PILOT_MISSNFILE_TYPE& r, uint8_t* out)
{
    std::memcpy(out, r.name, 20);
    std::memcpy(out + 20, r.values, 6);
}

void unpack(const uint8_t* in, PILOT_MISSNFILE_TYPE& r)
{
    const uint8_t* p = in;
    take_text(p, r.name, 20);
    std::memcpy(r.values, in + 20, 6);
}

void pack(const ATTK_ROUTE_TYPE& r, uint8_t* out)
{
    put_i32s(out, {r.qty_nodes});
    // All ten nodes are written whatever qty_nodes holds: 4 + 10 × 28 = 284 bytes.
    for (const ATTK_NODE_TYPE& n : r.node)
        put_i32s(out, {n.x, n.y, n.alt, n.p3, n.p4, n.p5, n.action});
}

void unpack(const uint8_t* in, ATTK_ROUTE_TYPE& r)
{
    r.qty_nodes = take_i32(in);
    for (ATTK_NODE_TYPE& n : r.node) {
        n.x = take_i32(in);
        n.y = take_i32(in);
        n.alt = take_i32(in);
        n.p3 = take_i32(in);
        n.p4 = take_i32(in);
        n.p5 = take_i32(in);
        n.action = take_i32(in);
    }
}
