// The situation file "CAMPAIGN.SIT": the campaign situation carried from one
// campaign save to the next campaign load. Binary, little-endian, packed:
// the clock, the site records, the unit records, two mission counts and the
// saved missions with their flights or groups.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class situation;

inline constexpr size_t SIT_SITE_SIZE = 170;
inline constexpr size_t SIT_MOBILE_SIZE = 65;

// Writes the live campaign's situation to path through the safe writer,
// each record made as the file takes it (the bytes are those of
// encode_situation for the situation the campaign would be captured into);
// show 1 shows the progress panel. 1 written; 0 when the capture was refused
// or the file could not be written, after a message to the user (the old
// file then stays as it was). Sit is null on return.
int save_situation(const char* path, int show);
// What of the live campaign the situation file's reader would refuse (a
// site's supply below 0), found before the named file is written: empty
// when none; else the lines of the box that names the site.
std::vector<std::string> situation_save_fault(const char* path);

// Reads "campaign.sit" (any case) into Sit, which the caller has made fresh
// and empty. 1 read; 0 when the file is missing (no message), cannot be read
// or is damaged (a message naming it); Sit is then left empty.
int read_situation(int show);

// The file's bytes for a situation, and a situation from the bytes. decode
// checks every count against its table and against the bytes left before it
// reads the records it counts, and refuses the whole file on the first fault
// (why then says what is wrong, and s is left empty).
std::vector<uint8_t> encode_situation(const situation& s);
// The exact size of encode_situation(s), in bytes.
size_t encoded_situation_size(const situation& s);
bool decode_situation(const uint8_t* data, size_t n, situation& s, std::string& why, int show = 0);
