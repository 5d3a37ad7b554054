// Start-up: from the program's entry to the first pass of the main loop.
// In order it sizes the theatre-map buffer from the free memory, reads the
// command line, sets up the graphics, the picture library, the title fade,
// the mouse and the desktop picture, clears the plan's tables, loads the
// fonts, builds the built-in tables, reads the configuration, creates the 17
// window objects, chooses the program mode and loads its data, and draws the
// first desktop.
#pragma once

#include <string>

// The whole program: start-up, then the main loop; it ends inside the loop
// (plat::program_exit). The real entry installs the window backend first.
[[noreturn]] void program_main(int argc, char** argv);

// The memory band: MAP_BUFFER_SIZE, MAX_ZOOM_INT and MAX_ZOOMFACTOR from the
// free memory (strictly greater than each bound; the first that fits wins).
void set_memory_band(unsigned long free_bytes);

// What the command line asked for.
struct command_line {
    int chipset = 1;                 // VESA
    bool mission_file_named = false;
    std::string mission_file;        // upper-cased
    int sanctity = -1;               // "NEVER" 2, "FREELY" 1, -1 not given
};
// Reads the words after the program name; sets TEST, Global_Mode and
// command_ovrd as the words say.
command_line read_command_line(int argc, char** argv);

int Initialize_System(int chipset);
int spawn_univbe();
int Initialize_Windows();
int Draw_Wins();
// Deletes each window's background file; failures are ignored.
void delete_tmp_files();
