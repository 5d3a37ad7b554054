// The Occupation window's rules, for its contents and tests: the fill of a
// connected area of one side, the contiguity test of a change, and the
// handover of the sites whose zones changed side.
#pragma once

#include <cstdint>
#include <functional>

using alleg_matrix = int8_t[40][40];

// Repaints the connected area of the side held by cell (c, r) (column c,
// row r; 0 at the west and north edges) with side new_side, calling paint
// for each cell it sets. The caller has checked that the cell holds another
// side than new_side.
void occu_fill(alleg_matrix& mtx, int c, int r, int new_side, const std::function<void(int, int)>& paint);

// 1 when the change from `before` to the current Alleg_Mtx is acceptable: no
// cell changed, or a changed cell touches (diagonals included) a cell that
// the side of the last changed cell held before; else 0.
int verify_contiguous_zones(const int8_t (*before)[40]);

// Hands over every site whose zone changed in a click (before -> Alleg_Mtx)
// to the side that now holds it: the missions based at it, landing only at
// it or standing at it are deleted (through the plan's deletion, which
// keeps mission numbers dense), the old side's units there that flew those
// missions go to the reserve, and the selections follow their missions or
// are cleared. Result: the number of missions deleted.
int occu_hand_over(const int8_t (*before)[40]);

// The solid 8 x 8 tile of each side.
const unsigned char* occu_tile(int side);
