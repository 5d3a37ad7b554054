// The structure keywords of the targets and the small text helpers of the
// file code. The line splitter of every text reader, ssplit, is the kit's
// (shell/ui/helpers.h).
#pragma once

#include <cstddef>

#include "shell/ui/helpers.h"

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
