// The simulator's target data ("VESKARO.BIN", "TGTDAT.BIN"): one block of
// exactly 534,082 bytes, little-endian and byte-packed, describing every site
// of the theatre, the numbered airbases and ports, and the occupation matrix.
//
// This file holds the layout only: decoding with every bound checked, and
// encoding for the sample-world generator and the tests. Building the plan's
// site tables from a decoded file is the loaders' work.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

constexpr size_t TGT_DATA_SIZE = 534082;
constexpr int TGT_MAX_SITES = 552;
constexpr int TGT_MAX_BREFS = 77;
constexpr int TGT_MAX_STRUCTURES = 32;
constexpr int TGT_MAX_APPROACH = 5;
constexpr int TGT_MAX_NAME = 20;          // characters, in a 24-byte field
constexpr int TGT_MAX_BASES_OF_A_KIND = 150;

constexpr size_t TGT_SITE_REC_SIZE = 961;
constexpr size_t TGT_STRUCT_REC_SIZE = 25;
constexpr size_t TGT_BREF_REC_SIZE = 26;
constexpr size_t TGT_BREF_COUNT_OFS = 4 + TGT_MAX_SITES * TGT_SITE_REC_SIZE;   // 530,476
constexpr size_t TGT_BREFS_OFS = TGT_BREF_COUNT_OFS + 4;                      // 530,480
constexpr size_t TGT_ALLEG_OFS = TGT_BREFS_OFS + TGT_MAX_BREFS * TGT_BREF_REC_SIZE; // 532,482

constexpr int8_t TGT_KIND_PORT = 12;
constexpr int8_t TGT_KIND_AIRFIELD = 18;
constexpr int TGT_LAST_STRUCTURE_KIND = 84;

// One structure that can be attacked at a site.
struct tgt_structure_rec {
    uint8_t kind = 0;                      // 0..84
    int32_t x = 0, y = 0, z = 0;           // place within the site, y up
    std::array<int32_t, 3> extra{};        // carried, not interpreted here
};

// One approach waypoint of a port: x sector, y sector, altitude, offsets.
using tgt_approach_rec = std::array<int32_t, 5>;

struct tgt_site_rec {
    int8_t kind = 0;                       // 12 port, 18 airfield, 0..17 other
    uint8_t allegiance = 6;                // 0..5 a side, 6 none
    std::string name;                      // at most 20 characters
    std::array<int32_t, 6> pos{};          // THR_POS_TYPE: x, y, alt, x ofs, y ofs, sixth
    int32_t live_count = 0;                // live structures (campaign loader)
    int32_t zone = 0;                      // copied, read by nothing
    std::vector<tgt_structure_rec> structures;   // at most 32
    std::vector<tgt_approach_rec> approach;      // at most 5 (ports)
    int8_t junction = -1;                  // node on the port's lane
    uint8_t circuit = 0xFF;                // 0, 1, other = the east bay; 0xFF none
};

// A numbered base: its kind, its name and the simulator's number (= index).
struct tgt_base_ref_rec {
    int8_t kind = TGT_KIND_AIRFIELD;
    std::string name;
    int8_t refnum = 0;
};

struct tgt_data_file {
    std::vector<tgt_site_rec> sites;       // airbases, then ports, then others
    std::vector<tgt_base_ref_rec> brefs;   // airbases, then ports
    std::array<uint8_t, 1600> alleg_mtx{}; // 40 rows of 40, row 0 the north edge
};

// Decodes a whole file. Refuses (false, with a message naming `file_name`)
// a short file and any count, kind, name, position or index out of its range,
// so that no loader can index past a table. `out` is cleared on refusal.
bool decode_tgt_data(const uint8_t* data, size_t size, const std::string& file_name,
                     tgt_data_file& out, std::string& error);

// Reads and decodes the named file. A file that cannot be opened gives
// "Can't open the file NAME".
bool read_tgt_data_file(const std::string& path, tgt_data_file& out, std::string& error);

// Encodes the file (exactly TGT_DATA_SIZE bytes), filling the slots beyond
// the counts as the simulator's own writer does. Refuses (empty result, with
// a message) data that breaks the same bounds the decoder checks.
std::vector<uint8_t> encode_tgt_data(const tgt_data_file& file, std::string& error);
