/*
 * Finds flights of the same side that pass close to a given waypoint shortly before its time, and
 * shows them in a modal box. `collision_lines` scans the global flight list and builds at most 20
 * text lines, and `collisions_dlg` sizes a centred box to fit them. The dialog saves the screen
 * under the box, runs its own mouse and key loop until OK, Enter or Escape, and then restores the
 * screen.
 */
#include "views/dialogs/collisions_dlg.h"

#include <algorithm>
#include <cstdio>

#include "model/flight.h"
#include "model/mission.h"
#include "model/time_distance.h"
#include "platform/fg.h"
#include "platform/input.h"
#include "kit/bevel.h"
#include "kit/button.h"
#include "kit/help.h"
#include "kit/keys_cursor.h"
#include "kit/kit_globals.h"
#include "kit/modal.h"
#include "kit/widget.h"

namespace {

constexpr int MAX_FOUND = 20;
constexpr long WINDOW_SECONDS = 1200;
constexpr long MAX_MILES = 20;
constexpr long DAY = 86400;
constexpr int HELP_COLLISIONS = 37;

// Seconds from t forward to T on the clock face, 0 to a day less one.
long seconds_before(long t, long T)
{
    // The double modulo keeps the result positive across midnight: with t = 86000 and T = 400, the
    // first remainder is -85600, and adding a day gives 800.
    return (((T - t) % DAY) + DAY) % DAY;
}

}  // namespace

std::vector<std::string> collision_lines(flight* flt, FULL_WYPT_TYPE* wpt)
{
    std::vector<std::string> lines;
    if (flt == nullptr || wpt == nullptr)
        return {"No Collisions!"};
    long T = digital_time({wpt->hour, wpt->minute, wpt->second});
    // A waypoint whose own clock gives 0 falls back to the time its flight computes for it.
    if (T == 0)
        T = flt->Get_waypoint_time_digital(wpt->index);
    const WPT_TIME_TYPE at = wpt_time(T);
    const long T_hour = at.hour, T_minute = at.minute;
    // The scan stops once 20 lines are found, and each flight adds at most one line.
    for (dblink* d = flts_start; d != nullptr && static_cast<int>(lines.size()) < MAX_FOUND; d = d->next) {
        auto* g = static_cast<flight*>(d);
        // Flights on another side, flights in the same mission and flights without waypoints are
        // skipped.
        if (g->allegiance != flt->allegiance || g->mission == flt->mission || g->wpt_count < 1)
            continue;
        const FULL_WYPT_TYPE* first = g->wpts[0];
        // Only flights whose first waypoint's hour and minute are at or before T's are kept. This
        // compares clock values, with no wrap past midnight.
        if (!(first->hour < T_hour || (first->hour == T_hour && first->minute <= T_minute)))
            continue;
        for (int i = 0; i < g->wpt_count && i < MAX_WPTS; ++i) {
            const long before = seconds_before(g->Get_waypoint_time_digital(i), T);
            // The waypoint must fall from 1 to 1200 seconds before T. For example, 10:45:00
            // against 11:00:00 gives 900, which is kept, while the same second gives 0, which is
            // not.
            if (before < 1 || before > WINDOW_SECONDS)
                continue;
            if (distance(*g->wpts[i], *wpt) > MAX_MILES)
                continue;
            const int number = g->Get_Mission_Number() + 1;
            char line[64];
            // Padding after the 1-based mission number lines up one- and two-digit numbers with
            // three-digit ones, so mission 7 gets two extra spaces.
            std::snprintf(line, sizeof line, "Mission %d%s%s  Flight %d  Wpt %d", number, number < 100 ? " " : "",
                          number < 10 ? " " : "", g->index + 1, i + 1);
            lines.emplace_back(line);
            // Only the first matching waypoint of a flight is reported.
            break;
        }
    }
    if (lines.empty())
        lines.emplace_back("No Collisions!");
    return lines;
}

void collisions_dlg(flight* flt, FULL_WYPT_TYPE* wpt)
{
    const std::vector<std::string> lines = collision_lines(flt, wpt);
    fgf_select(boldsys);
    // The title is measured in the bold face and the lines in the regular one, and the widest of
    // these sets the box width.
    int W = measure("Friendly Collisions");
    fgf_select(regsys);
    for (const std::string& l : lines)
        W = std::max(W, measure(l.c_str()));
    const int row = box_row();
    const int width = W + 40;
    // Five rows beyond the lines make room for the title area and the buttons, so 3 lines give 8
    // rows.
    const int height = row * (static_cast<int>(lines.size()) + 5);
    const int left = fg_getmaxx() / 2 - width / 2;
    const int top = fg_getmaxy() / 2 - height / 2;
    const int mid = left + width / 2;

    SavedArea saved;
    // If the area under the box cannot be saved, nothing is drawn at all.
    if (!saved.save(left, top, width, height)) {
        std::printf("Not enuf mem for tempbuff.\n");
        return;
    }
    Help::curr_context = HELP_COLLISIONS;
    set_mouse(0);
    Bevel frame;
    frame.init(left, top, width, height, 1, "Friendly Collisions");
    frame.show();
    fgf_select(regsys);
    Button ok, helpb;
    ok.init(mid - 45, top + height - 25, " OK ", 0);
    ok.repos(mid - 45, top + height - 25);
    helpb.init(mid + 10, top + height - 25, " Help ", 0);
    helpb.repos(mid + 10, top + height - 25);
    ok.show();
    helpb.show();
    fgf_justify(0, 0);
    for (size_t i = 0; i < lines.size(); ++i)
        print3d(mid, top + 25 + row * static_cast<int>(i + 1), lines[i].c_str(), 1);
    flushkey();
    box_opened();

    bool done = false;
    while (!done) {
        set_mouse(1);
        fg_mousepos(&mousex, &mousey, &mousebuts);
        // Only a press of the left button alone is handled.
        if (mousebuts == 1) {
            if (ok.hit()) {
                ok.react();
                done = true;
            } else if (helpb.hit()) {
                helpb.react();
                help.show();
            }
            // The loop waits for the release, so that one press acts only once.
            wait_buttons_released(1, true);
        }
        if (done)
            break;
        fg_intkey(&key, &aux);
        if (key == 0 && aux == 0)
            plat::rest_until_input();
        // An extended key with code 126 takes a screen shot, and Enter (13) or Escape (27) closes
        // the box.
        if (key == 0 && aux == 126)
            box_screen_shot();
        else if (key == 13 || key == 27)
            done = true;
    }
    // All buttons must be released before the screen is restored, so that the press does not reach
    // whatever lies underneath.
    wait_buttons_released(3, true);
    saved.restore();
    box_closed();
}
