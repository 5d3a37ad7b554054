// A desktop of real windows on the scripted backend: a fresh working
// directory with generated pictures, the three fonts, the desktop picture and
// the 17 windows set up as start-up sets them up.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "support/headless_test.h"
#include "support/temp_dir.h"
#include "windows/mwindow.h"

class WindowTest : public HeadlessTest {
protected:
    void SetUp() override;
    void TearDown() override;

public:
    // Opens windows at the given levels and rebuilds the screen.
    void open(int window, int level);
    // Plays the script so far and reads the mouse as the main loop does
    // before it hands a click on; later steps are added after it.
    void poll();
    // A NATO air mission of `flights` flights (at most six) listed in Air
    // Mission Control; the plan and its rows are emptied again afterwards.
    void list_air_flights(int flights);
    // Pixel of the visible page.
    int pixel(int x, int y) const;
    std::vector<unsigned char> visible_page() const;
    // The visible page's rectangle (x, y, w x h) against the palette
    // indexes kept in tests/views/golden/<name>.bin; with VARNOK_WRITE_GOLDEN
    // set they are written anew. A PNG of the rectangle for people to look
    // at lands in the build directory as <name>.png either way.
    void expect_golden(int x, int y, int w, int h, const std::string& name) const;

    std::vector<unsigned char> desktop_pixels;
    TempDir* cwd = nullptr;
    bool made_plan = false;
};

// The map picture's pixel at a column and row.
int map_pattern(int x, int y);

// Writes a PCX picture of w x h pixels, each the pattern's colour at its
// column and row, into the current directory.
void write_picture(const std::string& name, int w, int h, const std::function<int(int, int)>& pattern);
