#include "files/text_lines.h"

#include <algorithm>
#include <climits>

#include "files/mission_file.h"
#include "kit/helpers.h"

bool text_lines::next(std::string& out)
{
    out.clear();
    int c;
    bool any = false;
    // The stream is this reader's alone: its bytes are taken from its
    // buffer without a lock for each (the campaign's files are read here
    // character by character, and a load holds them in memory).
    while ((c = getc_unlocked(f_)) != EOF) {
        any = true;
        if (c == '\n')
            break;
        if (c == '\0') {
            ++line_no_;
            throw text_refusal{"a NUL byte in the line"};
        }
        out.push_back(static_cast<char>(c));
        if (out.size() > static_cast<size_t>(MAX_FILE_LINE) + 1) {
            ++line_no_;
            throw text_refusal{"a line longer than " + std::to_string(MAX_FILE_LINE) + " characters"};
        }
    }
    if (!any)
        return false;
    ++line_no_;
    if (!out.empty() && out.back() == '\r')
        out.pop_back();
    if (out.size() > static_cast<size_t>(MAX_FILE_LINE))
        throw text_refusal{"a line longer than " + std::to_string(MAX_FILE_LINE) + " characters"};
    return true;
}

void text_lines::need(std::string& out, const char* where)
{
    if (!next(out))
        throw text_refusal{std::string("the file ends ") + where};
}

text_words::text_words(const std::string& line) : buf_(line.begin(), line.end())
{
    buf_.push_back('\0');
    n_ = ssplit(buf_.data(), w_.data(), MAX_WORDS);
}

namespace {

// The number as text_number reads it, but held past 32 bits (up to just
// beyond them), so that a range check sees a value that does not fit.
long long wide_number(const char* s)
{
    while (*s == ' ' || *s == '\t' || *s == '\n' || *s == '\r' || *s == '\v' || *s == '\f')
        ++s;
    bool neg = false;
    if (*s == '+' || *s == '-')
        neg = *s++ == '-';
    long long v = 0;
    while (*s >= '0' && *s <= '9') {
        v = v * 10 + (*s++ - '0');
        if (v > 2147483648LL)
            v = 2147483649LL;
    }
    return neg ? -v : v;
}

}  // namespace

int text_number(const char* s)
{
    return static_cast<int>(std::clamp<long long>(wide_number(s), INT_MIN, INT_MAX));
}

bool text_number_fits(const char* s)
{
    const long long v = wide_number(s);
    return v >= INT_MIN && v <= INT_MAX;
}

int text_words::num(int i) const
{
    return text_number((*this)[i]);
}

int text_words::int32(int i, const char* what) const
{
    return num_in(i, INT_MIN, INT_MAX, what);
}

int text_words::num_in(int i, int lo, int hi, const char* what) const
{
    const long long v = wide_number((*this)[i]);
    if (v < lo || v > hi)
        throw text_refusal{std::string(what) + " outside " + std::to_string(lo) + " to " + std::to_string(hi)};
    return static_cast<int>(v);
}

bool theatre_point_ok(int sector, int offset)
{
    if (sector < 0 || sector > 400 || offset <= -4096 || offset >= 4096)
        return false;
    const long v = static_cast<long>(sector) * 2048 + offset;
    return v >= 0 && v < 400L * 2048;
}

bool route_time_ok(int hour, int minute, int second)
{
    return hour >= -MAX_ROUTE_HOUR && hour <= MAX_ROUTE_HOUR && minute >= 0 && minute <= MAX_ROUTE_HOUR * 60 &&
           second >= 0 && second <= MAX_ROUTE_HOUR * 3600;
}
