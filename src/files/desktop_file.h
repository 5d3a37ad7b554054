// The layout of the desktop, kept in "KOVAD.CFG": which of the 17 windows are
// open, where, how large, minimised or not, in which stacking order, with
// which title and which boxes ticked.
#pragma once

#include <cstddef>
#include <cstdint>

inline constexpr size_t DESKTOP_WORDS = 47;
inline constexpr size_t DESKTOP_TITLE_LEN = 24;
inline constexpr size_t DESKTOP_RECORD_SIZE = 212;
inline constexpr size_t DESKTOP_RECORDS = 17;
inline constexpr size_t DESKTOP_FILE_SIZE = DESKTOP_RECORD_SIZE * DESKTOP_RECORDS;  // 3,604

// One window's record: 47 signed 32-bit words and the title.
struct window_push_strct {
    int32_t word[DESKTOP_WORDS] = {};
    char title[DESKTOP_TITLE_LEN] = {};
};

// The records in memory between saves and restores; word 0 of each is -1
// until a window is saved in it.
extern window_push_strct save_win[DESKTOP_RECORDS];

void pack(const window_push_strct& r, uint8_t out[DESKTOP_RECORD_SIZE]);
void unpack(const uint8_t in[DESKTOP_RECORD_SIZE], window_push_strct& r);  // terminates the title

// Writes the records of the open windows. 1, or 0 after telling the user.
int Save_Desktop();
// Whether a desktop has been saved in the current directory.
bool desktop_saved();
// Reopens the saved windows. 1 when a desktop was restored, 0 when there is
// no file or it cannot be read (nothing changed then).
int Restore_Desktop();
