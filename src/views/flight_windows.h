// The figures of the flight planning windows, apart from their drawing: the
// tasks and actions offered, the Flight Control strip's time band and
// points, the fuel gauges' scale and colour bands, and the Mission Profile's
// time span and time-altitude scale.
#pragma once

#include <optional>
#include <vector>

#include "model/plan_types.h"
#include "kit/geometry.h"
#include "windows/profile_geometry.h"

class flight;
class plane_mission;

// Tasks offered for a mission type: flags[task] set; result the count.
int offered_tasks(int mis_type, int* flags);
// Actions offered for waypoint w of f: flags[action] set; result the count.
int offered_actions(const flight* f, int w, int* flags);

// The Flight Control strip: eight hours chosen by the take-off hour of the
// mission's last flight, 305 pixels from x0. A mission whose routes do not
// fit in them (a route past midnight, or a flight taking off before them)
// gets the whole hours its routes take instead, over the same 305 pixels.
struct strip_band {
    long start = 0;
    long end = 28799;
};
// The times of a flight's waypoints as its route flies them: a time past
// midnight kept as the next day's hour lies after the take-off.
std::vector<long> route_times(flight* f);
strip_band flight_strip_band(const plane_mission* m);
int strip_x(long t, const strip_band& b, int x0);
// The strip points of a flight's waypoints, y0 the strip's base row; a time
// past midnight kept as the next day's hour lies after the day before's.
std::vector<coord> strip_points(flight* f, const strip_band& b, int x0, int y0);

// One label of a strip's row of times: the point it belongs to, its text's
// width in pixels, and how it is justified there (-1 starting at x, 1
// ending at x, 0 centred). A route's time may move along the row; an hour
// mark stays where it is or is left out.
struct row_label {
    int x = 0;
    int width = 0;
    int justify = -1;
    bool hour_mark = false;
};
// Lays out a row of labels within the columns lo..hi so that none prints
// over another and each shows whole: the route's times first, in order,
// which they keep along the row, each on its own side of its point, or on
// the other where its own meets the time before it or passes lo..hi, or
// else at the nearest place a blank glyph's width clear of it; where no
// place is left after the times before it, it ends at hi and those before
// it move left. A time is never left out. Then the hour marks in order,
// each left out where it would meet a label laid out or pass lo..hi.
// Returns each label's first column (its text left-justified there),
// nullopt for an hour mark left out.
std::vector<std::optional<int>> lay_out_labels(const std::vector<row_label>& labels, int lo, int hi);

// The fuel gauges: the capacity (miles) and the bar's scale h, the rows of
// the whole capacity (half the bar holds the internal fuel).
struct gauge_scale {
    long capacity = 0;
    double h = 1;
};
gauge_scale fuel_gauge_scale(const flight* f);
// The coloured parts of a used column: rows from the bottom.
struct gauge_band {
    int from, to, colour;
};
std::vector<gauge_band> gauge_bands(double used, double h);

// The Mission Profile's span: whole hours around the first take-off less
// four minutes and the last landing plus four minutes.
void profile_span(long first_takeoff, long last_landing, long* start, long* end);
class mwindow;
// Brings the Mission Profile's routes up to date and pastes them into the
// window: emphasis 1 emphasises the selected flight; force repaints from
// scratch. 1 for the Mission Profile, 0 for any other window.
int update_prof(mwindow& win, int emphasis, int force);
