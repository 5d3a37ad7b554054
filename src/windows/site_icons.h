// Site, zone and flak icons: how sites draw themselves on the theatre
// pictures and answer hits (the members are declared with Target_Site and
// miss_zone), the list of sites shown on the Theatre Map and the table of
// the heights of the site-name labels.
#pragma once

class Target_Site;

// The picture kind of a site type: 0 small roundel, 1 port, 2 radar, 3
// factory, 4 power, 5 supply, 6 airfield, 7 cross.
int site_picture_kind(int site_type);
// The hit tolerance in pixels of a site type: 4 choke point, 5 or 7.
int site_hit_tolerance(int site_type);

// The sites drawn or painted on the map since the last clearing.
int shown_site_count();
// Clears the shown and painted flags of the shown sites, empties the list
// and the label table (with the map's painted routes, clear_map_painted).
void forget_shown_sites();

// The label table of Show_ID: heights in use, 552 at most.
inline constexpr int MAX_SITE_LABELS = 552;
int site_label_count();
