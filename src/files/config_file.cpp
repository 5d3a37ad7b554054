/*
 * Keeps the preferences file KOVA.CFG as a fixed 302-byte image that pack and unpack map field by
 * field to File_Config. read_config loads the file, or falls back to the defaults when it does not
 * exist. It then holds damaged fields to their ranges and derives the global settings from the
 * block. save_config folds the editable globals back in and writes the whole block.
 * save_config_last_files rewrites only the two last-file names over the bytes on disk. All writes
 * go through plat::write_file_safely, and a failure is shown in a box.
 */
#include "files/config_file.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/dos.h"
#include "windows/map_settings.h"
#include "files/file_services.h"
#include "model/lists.h"
#include "kit/kit_globals.h"
#include "kit/msgbox.h"
#include "kit/requests.h"

FILE_CONFIG_TYPE File_Config;
int command_ovrd = 0;
char Global_Sim_Editor[260] = {};
char path_2_kova[260] = {};

namespace {

const char* const kConfigName = "KOVA.CFG";

void put_text(uint8_t* out, const char* field, size_t n)
{
    // All n bytes are copied as they are; termination is ensured by cfg_copy_field when the field
    // is filled and by get_text when it is read back.
    std::memcpy(out, field, n);
}

void get_text(const uint8_t* in, char* field, size_t n)
{
    std::memcpy(field, in, n);
    // A field read from disk may lack a zero, so its last byte is forced to one.
    field[n - 1] = 0;
}

void tell_cannot_open(const std::string& reason)
{
    std::vector<std::string> lines = {"Can't open file!", "Can't open the file KOVA.CFG."};
    if (!reason.empty())
        lines.push_back(reason);
    file_message_box(lines);
}

// Reads what the file holds over the bytes of `buf` (at most 302 of them).
// -1 when it cannot be opened or read, else the number of bytes read.
long read_config_bytes(uint8_t* buf)
{
    FILE* fp = plat::open_existing(kConfigName, "rb");
    if (!fp)
        return -1;
    // A short file is no error here: the bytes beyond it are not touched.
    size_t got = std::fread(buf, 1, FILE_CONFIG_SIZE, fp);
    bool bad = std::ferror(fp) != 0;
    std::fclose(fp);
    return bad ? -1 : static_cast<long>(got);
}

bool write_config_bytes(const uint8_t* buf)
{
    std::string error;
    if (plat::write_file_safely(kConfigName, buf, FILE_CONFIG_SIZE, &error))
        return true;
    tell_cannot_open(error);
    return false;
}

// Fields whose values the program uses as indexes or modes are held to their
// ranges; a damaged value takes the default instead.
void repair_fields(FILE_CONFIG_TYPE& c)
{
    int mode = (c.flags0 & CFG0_MODE_MASK) >> CFG0_MODE_SHIFT;
    // Only 3 fits the two bits and is out of range. For example, flags0 0x0C gives mode 3 and is
    // rewritten to 0x04, campaign mode, with the other bits kept.
    if (mode > 2) {
        std::fprintf(stderr, "KOVA.CFG: start mode %d out of range, campaign used\n", mode);
        c.flags0 = static_cast<uint8_t>((c.flags0 & ~CFG0_MODE_MASK) | (1 << CFG0_MODE_SHIFT));
    }
    int reserve = c.flags0 & CFG0_RESERVE_MASK;
    if (reserve > 2) {
        std::fprintf(stderr, "KOVA.CFG: reserve policy %d out of range, \"As Necessary\" used\n",
                     reserve);
        // Clearing both bits gives policy 0.
        c.flags0 = static_cast<uint8_t>(c.flags0 & ~CFG0_RESERVE_MASK);
    }
}

}  // namespace

void cfg_copy_field(char* field, size_t n, const char* text)
{
    std::memset(field, 0, n);
    // At most n - 1 characters are copied, so the zero fill always leaves a terminator. With n 12,
    // a 14-character text keeps 11. A null text leaves the field all zeros.
    if (text)
        std::memcpy(field, text, strnlen(text, n - 1));
}

void pack(const FILE_CONFIG_TYPE& c, uint8_t out[FILE_CONFIG_SIZE])
{
    out[CFG_OFS_FLAGS0] = c.flags0;
    out[CFG_OFS_FLAGS1] = c.flags1;
    out[CFG_OFS_FLAGS2] = c.flags2;
    put_text(out + CFG_OFS_EDITOR, c.editor, CFG_NAME_LEN);
    put_text(out + CFG_OFS_LAST_SIM, c.last_sim, CFG_NAME_LEN);
    put_text(out + CFG_OFS_LAST_BRF, c.last_brf, CFG_NAME_LEN);
    put_text(out + CFG_OFS_SIM_DIR, c.sim_dir, CFG_DIR_LEN);
    out[CFG_OFS_PLAYER_RULE] = c.player_rule;
    out[CFG_OFS_DISPLAY] = c.display;
    out[CFG_OFS_SPARE] = c.spare;
}

void unpack(const uint8_t in[FILE_CONFIG_SIZE], FILE_CONFIG_TYPE& c)
{
    c.flags0 = in[CFG_OFS_FLAGS0];
    c.flags1 = in[CFG_OFS_FLAGS1];
    c.flags2 = in[CFG_OFS_FLAGS2];
    get_text(in + CFG_OFS_EDITOR, c.editor, CFG_NAME_LEN);
    get_text(in + CFG_OFS_LAST_SIM, c.last_sim, CFG_NAME_LEN);
    get_text(in + CFG_OFS_LAST_BRF, c.last_brf, CFG_NAME_LEN);
    get_text(in + CFG_OFS_SIM_DIR, c.sim_dir, CFG_DIR_LEN);
    c.player_rule = in[CFG_OFS_PLAYER_RULE];
    c.display = in[CFG_OFS_DISPLAY];
    c.spare = in[CFG_OFS_SPARE];
}

void config_defaults(FILE_CONFIG_TYPE& c)
{
    c.flags0 = 52;    // start in campaign mode, autoload, scale of miles
    c.flags1 = 200;   // campaign time, follow the selection, icon properties
    c.flags2 = 2;     // the computer plays side 1
    cfg_copy_field(c.editor, CFG_NAME_LEN, "EDIT");
    cfg_copy_field(c.sim_dir, CFG_DIR_LEN, "C:\\KORVAN");
    c.player_rule = 12;  // rule off, at least 6 aircraft
    c.display = 7;
    c.spare = 63;
}

int read_config(int)
{
    if (plat::file_exists_any_case(kConfigName)) {
        uint8_t buf[FILE_CONFIG_SIZE];
        // Packing the current block first means a short file changes only the bytes it holds.
        pack(File_Config, buf);  // bytes the file does not hold stay as they were
        long got = read_config_bytes(buf);
        if (got < 0) {
            tell_cannot_open("");
            // The program ends here; unpacking never sees a failed read.
            terminate_prog();
        }
        if (got < static_cast<long>(FILE_CONFIG_SIZE))
            std::fprintf(stderr, "KOVA.CFG: %ld of %zu bytes, the rest left as it was\n", got,
                         FILE_CONFIG_SIZE);
        unpack(buf, File_Config);
        repair_fields(File_Config);
    } else {
        config_defaults(File_Config);
    }

    // Both map bits are cleared first, so a setting turned off in the file does not stay on from
    // before.
    mapo = static_cast<unsigned short>(mapo & ~(MAPO_AUTO_FOLLOW | MAPO_ICON_PROPS));
    if (File_Config.flags1 & CFG1_AUTO_FOLLOW)
        mapo |= MAPO_AUTO_FOLLOW;
    if (File_Config.flags1 & CFG1_ICON_PROPS)
        mapo |= MAPO_ICON_PROPS;
    cfg_copy_field(path_2_kova, sizeof path_2_kova, File_Config.sim_dir);
    // A mode given on the command line is kept; the file's mode is ignored.
    if (!command_ovrd)
        Global_Mode = (File_Config.flags0 & CFG0_MODE_MASK) >> CFG0_MODE_SHIFT;
    Global_Reserved_Sanctity = File_Config.flags0 & CFG0_RESERVE_MASK;
    cfg_copy_field(Global_Sim_Editor, sizeof Global_Sim_Editor, File_Config.editor);
    return 1;
}

int save_config()
{
    // Only the two reserve bits come from the global; the other bits of flags0 stay as they were.
    File_Config.flags0 = static_cast<uint8_t>((File_Config.flags0 & ~CFG0_RESERVE_MASK) |
                                              (Global_Reserved_Sanctity & CFG0_RESERVE_MASK));
    if (SoundOff)
        File_Config.flags1 |= CFG1_SOUND_OFF;
    else
        File_Config.flags1 = static_cast<uint8_t>(File_Config.flags1 & ~CFG1_SOUND_OFF);
    cfg_copy_field(File_Config.editor, CFG_NAME_LEN, Global_Sim_Editor);
    cfg_copy_field(File_Config.sim_dir, CFG_DIR_LEN, path_2_kova);

    uint8_t buf[FILE_CONFIG_SIZE];
    pack(File_Config, buf);
    if (!write_config_bytes(buf))
        return 0;
    // The confirmation box is shown only after the write succeeded.
    const char* lines[] = {" Configuration Saved. "};
    OK_Box(lines, 1, 0);
    return 1;
}

int save_config_last_files(const char* mission, const char* briefing)
{
    uint8_t buf[FILE_CONFIG_SIZE];
    if (!plat::file_exists_any_case(kConfigName)) {
        pack(File_Config, buf);
        return write_config_bytes(buf) ? 1 : 0;
    }
    // Unlike read_config, a short file leaves zeros in the bytes it does not hold.
    std::memset(buf, 0, sizeof buf);
    if (read_config_bytes(buf) < 0) {
        tell_cannot_open("");
        return 0;
    }
    FILE_CONFIG_TYPE on_disk;
    unpack(buf, on_disk);
    auto put_name = [](char* field, const char* name) {
        // The name must be shorter than the 12-byte field. A 12-character name such as
        // "ABCDEFGHIJKL" clears the field instead of being cut.
        if (name && std::strlen(name) < CFG_NAME_LEN)
            cfg_copy_field(field, CFG_NAME_LEN, name);
        else
            cfg_copy_field(field, CFG_NAME_LEN, "");
    };
    put_name(on_disk.last_sim, mission);
    put_name(on_disk.last_brf, briefing);
    pack(on_disk, buf);
    return write_config_bytes(buf) ? 1 : 0;
}
