// Whole lines of the campaign's small text files, read without a bound
// below the longest line our writers make, and their blank-separated words.
#pragma once

#include <array>
#include <cstdio>
#include <string>
#include <vector>

// Why a text file was refused; the reader adds the file name and line.
struct text_refusal {
    std::string why;
};

// Reads a text file line by line: CRLF or LF, the line end dropped. A line
// longer than MAX_FILE_LINE or holding a NUL byte refuses the file (throws
// text_refusal) instead of being read as two.
class text_lines {
public:
    explicit text_lines(FILE* f) : f_(f) {}
    // The next line; false at the end of the file.
    bool next(std::string& out);
    // The next line, which must exist: the end of the file refuses the file
    // with "the file ends <where>".
    void need(std::string& out, const char* where);
    int line_no() const { return line_no_; }

private:
    FILE* f_;
    int line_no_ = 0;
};

// The words of one line, split at every blank as ssplit does (double
// quotes keep their blanks).
class text_words {
public:
    static constexpr int MAX_WORDS = 64;
    explicit text_words(const std::string& line);
    int count() const { return n_; }
    const char* operator[](int i) const { return i >= 0 && i < n_ ? w_[static_cast<size_t>(i)] : ""; }
    // The word as a decimal integer (saturating at 32 bits); 0 when empty.
    int num(int i) const;
    // The word as a decimal integer that must lie in lo..hi; refuses the
    // file naming what otherwise (a number beyond 32 bits lies outside).
    int num_in(int i, int lo, int hi, const char* what) const;
    // The word as a decimal integer of a 32-bit field: one that does not fit
    // refuses the file rather than being kept (and saved back) saturated.
    int int32(int i, const char* what) const;

private:
    std::vector<char> buf_;
    std::array<char*, MAX_WORDS> w_{};
    int n_ = 0;
};

// A decimal integer from the start of a text: blanks, a sign and digits;
// anything else ends it; no digits give 0. Values beyond 32 bits saturate.
int text_number(const char* s);
// Whether text_number reads the text without saturating: the number fits
// a 32-bit field.
bool text_number_fits(const char* s);

// A sector and offset inside the theatre of 400 x 400 sectors of 2048
// offsets; the files may carry a point to the next sector (400 with a
// negative offset is still inside).
bool theatre_point_ok(int sector, int offset);

// The hours a waypoint may carry, counted from midnight of its mission's
// day (below 0 once that day has passed): a thousand days either way, the
// room the clock's last day leaves, so that the clock's absolute hour plus a
// waypoint's, and a waypoint's time in seconds, count in 32 bits.
inline constexpr int MAX_ROUTE_HOUR = 24000;
// Whether a waypoint's time lies within what routes hold: the hour within
// -MAX_ROUTE_HOUR..MAX_ROUTE_HOUR; minute and second from 0, and, as the
// builders count minutes on past the hour, up to as many as those hours
// hold.
bool route_time_ok(int hour, int minute, int second);
