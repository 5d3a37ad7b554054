// The battles of the eight hours after a campaign save, fought out by the
// system itself: every unit on a mission moves along its route in steps of
// 90 seconds, the moving units are sorted into three grids of different cell
// sizes, hostile units sharing a cell fight, and strike aircraft that reach
// their target release a store on it. Nothing in the plan changes: every
// kill and every hit is logged into "RESULTS.DAT" for the next load.
#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "model/plan_types.h"

class FULL_MOBILE_TYPE;
class flight;
class group;

// Unit states during a run.
inline constexpr int MOVE_WAITING = 0;
inline constexpr int MOVE_ACTIVE = 1;
inline constexpr int MOVE_NEVER = -1;
inline constexpr int MOVE_FINISHED = -2;
inline constexpr int MOVE_DESTROYED = -3;

// Weapon release states.
inline constexpr int DROP_NOT_YET = 0;
inline constexpr int DROP_DUE = 1;
inline constexpr int DROP_DONE = 2;

// One moving unit.
struct mobile_move_strct {
    int32_t x = 0;  // whole sectors
    int32_t y = 0;
    int32_t altitude = 0;  // hundreds of feet
    int32_t allegiance = 0;
    FULL_MOBILE_TYPE* unit = nullptr;
    // The unit's flight (an aircraft) or group (a ship or ground unit).
    ::flight* flt = nullptr;
    ::group* grp = nullptr;
    int32_t task = 0;
    const int8_t* stores = nullptr;  // the flight's 20 stations; none for a group
    int32_t start_time = 0;          // seconds of the day
    int32_t end_time = 0;
    const FULL_WYPT_TYPE* current = nullptr;  // the waypoint it heads for
    int8_t wpt_count = 0;
    int32_t state = MOVE_WAITING;
    float y_carry = 0;
    float x_carry = 0;
    int32_t engaged = 0;  // 0, or the range class of this step's engagement
    int32_t drop_state = DROP_NOT_YET;
    int32_t drop_x = -1;
    int32_t drop_y = -1;
};

// Range class of a grid and of an engagement.
enum collide_rg : int {
    short_rg = 1,
    medium_rg = 2,
    long_rg = 3,
};

inline constexpr int CELL_SLOTS = 28;
inline constexpr int CELL_MAX = 27;  // records a cell takes

// The records of one cell, in the order they entered it.
struct mobs_array_strct {
    uint8_t count = 0;
    mobile_move_strct* mobs[CELL_SLOTS] = {};
};

// A battle grid of n by n cells, indexed by row (y) and column (x): each
// cell holds the first CELL_MAX records that entered it since the grid was
// last cleared. A cell takes a block of CELL_MAX slots from one pool when
// its first record enters, so the grid's memory is that of the cells in
// use (the pool keeps its room from one run to the next), not room for
// CELL_MAX records in each of its cells (five megabytes for the three
// grids, which the first run of a program had to touch page by page); and
// a cell's records lie side by side, to be read where they are. A clear
// touches only the cells that were filled.
class battle_grid {
public:
    explicit battle_grid(int n);

    int cells() const { return n_; }
    // Appends r to cell (row, column) unless the cell is full.
    void enter(int row, int column, mobile_move_strct* r)
    {
        const int i = index(row, column);
        filled_[static_cast<size_t>(i) / 64] |= uint64_t{1} << (i % 64);
        head& h = heads_[static_cast<size_t>(i)];
        if (h.count >= CELL_MAX)
            return;
        if (h.count == 0)
            h.block = take_block();
        slots_[static_cast<size_t>(h.block) * CELL_MAX + h.count] = r;
        ++h.count;
    }
    int count(int row, int column) const { return heads_[static_cast<size_t>(index(row, column))].count; }
    // The records of cell (row, column) in the order they entered it, where
    // the grid holds them: valid until the next enter or clear.
    std::span<mobile_move_strct* const> records(int row, int column) const
    {
        return records_at(index(row, column));
    }
    // A copy of the records of cell (row, column).
    mobs_array_strct cell(int row, int column) const;
    // Calls visit(records) for every cell that holds records, in row order,
    // with the cell's records as records() gives them.
    template <class F>
    void each_filled(F&& visit) const
    {
        for (size_t w = 0; w < filled_.size(); ++w)
            for (uint64_t b = filled_[w]; b != 0; b &= b - 1) {
                const int i = static_cast<int>(w * 64) + std::countr_zero(b);
                visit(records_at(i));
            }
    }
    // Every cell emptied.
    void clear();
    // Room for as many records as will enter, each maybe in a cell of its
    // own.
    void reserve(size_t records);

private:
    // A cell's count and, while the count is above 0, its block in the pool.
    struct head {
        uint8_t count;
        int32_t block;
    };

    int index(int row, int column) const { return row * n_ + column; }
    std::span<mobile_move_strct* const> records_at(int i) const
    {
        const head& h = heads_[static_cast<size_t>(i)];
        return {h.count > 0 ? &slots_[static_cast<size_t>(h.block) * CELL_MAX] : nullptr, h.count};
    }
    // The next free block of the pool, which grows when it is full.
    int32_t take_block()
    {
        if (blocks_ == room_) [[unlikely]]
            grow(std::max<size_t>(2 * room_, 64));
        return static_cast<int32_t>(blocks_++);
    }
    // Room in the pool for `blocks` blocks, the blocks in use kept.
    void grow(size_t blocks);

    int n_;
    std::vector<head> heads_;
    std::vector<uint64_t> filled_;  // one bit a cell, in row order
    // The pool: blocks of CELL_MAX slots, in the order their cells were
    // first entered; a block's slots are read only below its cell's count.
    std::unique_ptr<mobile_move_strct*[]> slots_;
    size_t blocks_ = 0;  // in use
    size_t room_ = 0;    // blocks the pool has room for
};

inline constexpr int LONG_CELLS = 40;
inline constexpr int MED_CELLS = 80;
inline constexpr int SHORT_CELLS = 120;

// The battle grids; reused by every run.
extern battle_grid long_range;
extern battle_grid med_range;
extern battle_grid short_range;

// The cell of a whole-sector coordinate (0..399) in a grid of `cells` cells:
// coordinate x 0.0025 held in single precision, times cells, truncated (so
// that a coordinate on a cell boundary can fall into the cell below it).
int grid_cell(int coordinate, int cells);

// The records of every unit on a mission, in unit-list order, for a run from
// start_time to end_time; the battle grids are emptied for the run.
std::vector<mobile_move_strct> gather_moving_units(long start_time, long end_time);

// One step of a run at time t: states, movement, the grids, the battle
// passes and the releases (logged into the open results file).
void extrapolation_step(std::vector<mobile_move_strct>& records, long t);

// Runs the battles from start_time up to, not including, end_time (seconds
// of the day); show 1 shows the progress panel. 1 when "RESULTS.DAT" was
// written; 0 when it was not, after a message to the user (the old file then
// stays as it was). The plan is only read.
int extrapolate_damage(long start_time, long end_time, int show);
