// The structure keywords of the targets and the small text helpers of the
// file code. The line splitter of every text reader, ssplit, is the kit's
// (kit/helpers.h).
#pragma once

#include <cstddef>
#include <string>

#include "kit/helpers.h"

// The structure type (0..84) of the first structure keyword, in the search
// order, that occurs inside word; -1 (with a diagnostic) when none does.
int gettgt(const char* word);

// The structure keyword of a type for writing, null for types without one
// (58, 83, 84 and anything out of range).
const char* tgt_keyword(int type);

// Removes from s every occurrence of the character c[0], closing the gaps.
void strip(char* s, const char* c);

// Appends one blank and the decimal form of n to s, which has room for size
// bytes; the text is cut rather than written past the buffer.
void add(char* s, size_t size, int n);

// Upper-cases text in place and returns the side (0..5) of the first of
// "NATO", "RUSSIAN", "SWEDISH", "FINNISH", "BALTIC", "DANISH" it contains,
// tested in that order; 6 when none.
int get_alleg(char* text);

// The index (0..39) of the first site layout name the text contains, in the
// layouts' order; 0 when none.
int char_2_shape(const char* text);

// The text upper-cased.
std::string upper_text(std::string s);
// The file-name part of a DOS or host path: drive, directories and the
// extension dropped.
std::string file_stem(const std::string& path);
