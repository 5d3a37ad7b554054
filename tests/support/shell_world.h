// A small world for the shell's tests: a private temporary directory made the
// current directory, holding the pictures and fonts that start-up loads
// (desktop, title with its palette, picture library with two fonts, the two
// plain fonts, the window pictures), all generated here.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/fg.h"
#include "support/temp_dir.h"

namespace shell_test {

// A font of the VKF1 format: every printable character a filled box of
// `width` x `ascent` on the baseline, advance width + 1.
std::vector<uint8_t> block_font(int width, int ascent, int descent);

// A PCX picture of w x h filled with colour `fill` (top-left pixel colour
// `corner`), with a palette in which index i is (i % 64, (i / 4) % 64, 63 - i % 64).
std::vector<uint8_t> plain_pcx(int w, int h, uint8_t fill, uint8_t corner = 0);

// The test palette (768 bytes, components 0..63).
std::vector<uint8_t> test_palette();

// Writes the start-up files into the current directory.
void write_startup_files();

}  // namespace shell_test

namespace shell_test {

// Puts the program's globals back to their values before start-up, so that
// a test can run the program from its entry.
void reset_program_state();
// Frees every window with its memory pictures and image buffer.
void release_windows();
// Frees what a run of the program made (windows, pictures, plan), so that a
// later run in the same test program leaks nothing.
void release_program();

}  // namespace shell_test
