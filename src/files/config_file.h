// The user's preferences: the 302-byte block File_Config, the exact image of
// "KOVA.CFG" in the current directory, and the global settings derived from it.
#pragma once

#include <cstddef>
#include <cstdint>

inline constexpr size_t FILE_CONFIG_SIZE = 302;

// Offsets of the fields inside the file.
inline constexpr size_t CFG_OFS_FLAGS0 = 0;
inline constexpr size_t CFG_OFS_FLAGS1 = 1;
inline constexpr size_t CFG_OFS_FLAGS2 = 2;
inline constexpr size_t CFG_OFS_EDITOR = 3;
inline constexpr size_t CFG_OFS_LAST_SIM = 15;
inline constexpr size_t CFG_OFS_LAST_BRF = 27;
inline constexpr size_t CFG_OFS_SIM_DIR = 39;
inline constexpr size_t CFG_OFS_PLAYER_RULE = 299;
inline constexpr size_t CFG_OFS_DISPLAY = 300;
inline constexpr size_t CFG_OFS_SPARE = 301;

inline constexpr size_t CFG_NAME_LEN = 12;    // 11 characters and a zero
inline constexpr size_t CFG_DIR_LEN = 260;    // 259 characters and a zero

struct FILE_CONFIG_TYPE {
    // Flag byte 0: bits 0-1 reserve policy, 2-3 start mode, 4 autoload the
    // last simulator file, 5 scale of miles, 6 UK spellings, 7 save the
    // desktop at every orderly end.
    uint8_t flags0 = 0;
    // Flag byte 1: bit 1 do not adjust supplies, 2 autosave, 3 campaign time
    // on the map, 4 sound off, 5 restore the desktop at start, 6 follow the
    // selection on the map, 7 icon properties.
    uint8_t flags1 = 0;
    // Flag byte 2: bits 0-5 the sides the computer plays, 6 external editor.
    uint8_t flags2 = 0;
    char editor[CFG_NAME_LEN] = {};
    char last_sim[CFG_NAME_LEN] = {};
    char last_brf[CFG_NAME_LEN] = {};
    char sim_dir[CFG_DIR_LEN] = {};
    // Bit 0 the player-flight size rule on, bits 1-3 its minimum aircraft.
    uint8_t player_rule = 0;
    // Bit 0 enemy information, bit 1 neutral information, bit 2 kept.
    uint8_t display = 0;
    uint8_t spare = 0;
};

// Bits of the flag bytes that other parts of the program read.
inline constexpr uint8_t CFG0_RESERVE_MASK = 0x03;
inline constexpr uint8_t CFG0_MODE_MASK = 0x0C;
inline constexpr int CFG0_MODE_SHIFT = 2;
inline constexpr uint8_t CFG0_AUTOLOAD = 0x10;
inline constexpr uint8_t CFG0_SCALE = 0x20;
inline constexpr uint8_t CFG0_UK_SPELLING = 0x40;
inline constexpr uint8_t CFG0_SAVE_DESKTOP = 0x80;
inline constexpr uint8_t CFG1_NO_SUPPLY_ADJUST = 0x02;
inline constexpr uint8_t CFG1_AUTOSAVE = 0x04;
inline constexpr uint8_t CFG1_CAMPAIGN_TIME = 0x08;
inline constexpr uint8_t CFG1_SOUND_OFF = 0x10;
inline constexpr uint8_t CFG1_RESTORE_DESKTOP = 0x20;
inline constexpr uint8_t CFG1_AUTO_FOLLOW = 0x40;
// Bits of the display byte: the side's information is shown.
inline constexpr uint8_t CFG_DISPLAY_ENEMY = 0x01;
inline constexpr uint8_t CFG_DISPLAY_NEUTRAL = 0x02;
inline constexpr uint8_t CFG1_ICON_PROPS = 0x80;
inline constexpr uint8_t CFG2_AI_SIDES = 0x3F;
inline constexpr uint8_t CFG2_EXTERNAL_EDITOR = 0x40;

extern FILE_CONFIG_TYPE File_Config;
// 1 when the command line chose the mode (the configuration's mode is then
// not used).
extern int command_ovrd;
extern char Global_Sim_Editor[260];
extern char path_2_kova[260];

// Byte image of the block, field by field. unpack terminates every text field
// at its last byte, so no text can run into the next field.
void pack(const FILE_CONFIG_TYPE& c, uint8_t out[FILE_CONFIG_SIZE]);
void unpack(const uint8_t in[FILE_CONFIG_SIZE], FILE_CONFIG_TYPE& c);

// The built-in defaults; the two last-file names are left as they are.
void config_defaults(FILE_CONFIG_TYPE& c);

// Loads "KOVA.CFG" (or the defaults when it does not exist) and derives the
// global settings. Returns 1. A file that exists but cannot be read ends the
// program in order after telling the user.
int read_config(int);

// Stores the editable globals into the block and writes "KOVA.CFG" safely.
// 1 when written, 0 after telling the user why not.
int save_config();

// The orderly end's update of the two last-file names: the file's own bytes
// are read, the names put in and the file written back, so that other
// changes in memory are not written. When the file does not exist yet the
// block in memory is written as it is. A name that does not fit its field
// (11 characters) is not recorded: the field is cleared instead.
// 1 when written, 0 after telling the user why not.
int save_config_last_files(const char* mission, const char* briefing);

// Copies text into a fixed field of n bytes, cut to n - 1 characters and
// zero-filled.
void cfg_copy_field(char* field, size_t n, const char* text);
