// Bringing the Site Status window forward on one site, as the advisors do
// when the user asks to see a site they have found wanting.
#pragma once

class Target_Site;

// Makes x the current port, airbase or other site, ticks the window's
// filter for x's kind, and brings the Site Status window to the front.
void see_site_status(Target_Site* x);
