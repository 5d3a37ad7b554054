/*
 * Picks the filtered mission list for a mission-list window and searches its rows, bounding every
 * read by list_rows_usable.
 */
#include "windows/list_rows.h"

#include "model/lists.h"
#include "model/mission.h"
#include "windows/mwindow.h"

shrt_mis_desc** list_rows(int kind)
{
    switch (kind) {
    case WIN_AIR_MISSIONS: return in_use_air_mssns;
    case WIN_SEA_MISSIONS: return in_use_sea_mssns;
    case WIN_GROUND_MISSIONS: return in_use_grd_mssns;
    default: return nullptr;
    }
}

int list_rows_usable(const mwindow& win)
{
    if (win.win_type != 1 || !list_rows(win.win_number) || win.list_count <= 0)
        return 0;
    // A list_count above MAX_MSSN_ROWS is read only up to the table's size, so MAX_MSSN_ROWS - 1
    // is the highest row ever touched.
    return win.list_count < MAX_MSSN_ROWS ? win.list_count : MAX_MSSN_ROWS;
}

int list_row_of(const mwindow& win, int mission, int index, int last)
{
    shrt_mis_desc** rows = list_rows(win.win_number);
    int n = list_rows_usable(win);
    // When the window has no usable rows, n is 0, last becomes -1 and the loop never runs, so a
    // null row table is never read.
    if (last < 0 || last > n - 1)
        last = n - 1;
    for (int i = 0; i <= last; ++i)
        if (rows[i] && rows[i]->mission == mission && rows[i]->index == index)
            return i;
    return -1;
}
