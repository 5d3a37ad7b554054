// The shared line splitter of every text reader, the structure keywords of
// the targets, and the small text helpers of the file code.
#pragma once

#include <cstddef>

// Splits line in place into words: every blank outside double quotes becomes
// a terminator and starts a new word, so two blanks give an empty word; a run
// between double quotes (quotes included) stays one word; the line's own
// characters, end-of-line included, stay in the last word. words[0] is the
// start of the line. Result: the number of words, at least 1.
//
// At most max_words words are made: once the table is full the rest of the
// line stays in the last word. An opening quote without its closing quote
// runs to the end of the line.
int ssplit(char* line, char** words, int max_words);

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
