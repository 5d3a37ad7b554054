/*
 * Turns a count of seconds into a time of day and an offset in days, and draws or returns that
 * text. split_seconds and day_of divide rounding down, so times before zero fall on earlier days.
 * time_text builds on both, and time_day_text and hour_mark_text add the day. print_time and
 * print_route_time draw the result through print_time_text. The file also holds a diagnostic sink
 * to standard error, an in-place word splitter and an upper-casing helper.
 */
#include "kit/helpers.h"

#include "platform/fg.h"
#include "kit/keys_cursor.h"
#include "kit/widget.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

void split_seconds(long seconds, long& hour, int& minute, int& second)
{
    // Integer division truncates toward zero, so a negative remainder steps the hour down once.
    // For -1: -1/3600 is 0 and the remainder is -1, so the hour becomes -1 and rest = -1 + 3600 =
    // 3599, giving minute 59 and second 59.
    hour = seconds / 3600;
    if (seconds % 3600 < 0)
        --hour;
    const long rest = seconds - hour * 3600;
    minute = static_cast<int>(rest / 60);
    second = static_cast<int>(rest % 60);
}

int day_of(long seconds)
{
    // Division rounded down as in split_seconds: 86399 gives 0, 86400 gives 1, and -1 gives 0 then
    // steps to -1.
    long days = seconds / 86400;
    if (seconds % 86400 < 0)
        --days;
    return static_cast<int>(days);
}

std::string day_text(int days)
{
    if (days == 0)
        return "";
    std::string text = days > 0 ? "+" : "-";
    // The magnitude is taken in long so that negating the smallest int still fits; for example -1
    // gives "-1 day" and 2 gives "+2 days".
    const long n = days > 0 ? static_cast<long>(days) : -static_cast<long>(days);
    text += std::to_string(n) + (n == 1 ? " day" : " days");
    return text;
}

void time_text(long seconds, int with_seconds, char* out)
{
    // The time of day the moment falls on: a time before the day (-1 s) is
    // the previous day's 23:59:59, one past it the next day's.
    long hour = 0;
    int minute = 0, second = 0;
    // Whole days are removed before splitting, so the hour is always 0 to 23: -1 lies on day -1,
    // and -1 + 86400 = 86399 reads 23:59:59.
    split_seconds(seconds - static_cast<long>(day_of(seconds)) * 86400, hour, minute, second);
    // Two digits each: the hour of the day is 0 to 23.
    const unsigned h = static_cast<unsigned>(hour) % 100u, m = static_cast<unsigned>(minute) % 100u,
                   s = static_cast<unsigned>(second) % 100u;
    // Nine bytes hold "hh:mm:ss" and its terminator; snprintf writes no more than that.
    if (with_seconds)
        std::snprintf(out, 9, "%02u:%02u:%02u", h, m, s);
    else
        std::snprintf(out, 9, "%02u:%02u", h, m);
}

std::string time_day_text(long seconds, int with_seconds)
{
    char text[9];
    time_text(seconds, with_seconds, text);
    const std::string day = day_text(day_of(seconds));
    // For example 90000 lies on day 1 at 3600 s and reads "01:00 +1 day"; on day 0 no suffix is
    // added.
    return day.empty() ? std::string(text) : std::string(text) + " " + day;
}

std::string hour_mark_text(long seconds)
{
    const int day = day_of(seconds);
    // Only the exact start of a day other than day 0 reads as a day: 86400 gives "+1 day" and
    // -86400 gives "-1 day". Zero and every other second give "hh:mm".
    if (day != 0 && seconds == static_cast<long>(day) * 86400)
        return day_text(day);
    char text[9];
    time_text(seconds, 0, text);
    return text;
}

namespace {

void print_time_text(const char* text, int x, int y, int style, int justify_x, int justify_y)
{
    // The cursor is hidden before drawing. Style 4 draws flat text in colour 25, style 0 draws
    // flat text in colour 15, and any other style draws raised text through print3d.
    set_mouse(0);
    fgf_justify(justify_x, justify_y);
    if (style == 4)
        printflat(x, y, text, 25);
    else if (style == 0)
        printflat(x, y, text, 15);
    else
        print3d(x, y, text, 1);
}

}  // namespace

void print_time(long seconds, int x, int y, int style, int justify_x, int justify_y,
                int with_seconds)
{
    char text[9];
    time_text(seconds, with_seconds, text);
    print_time_text(text, x, y, style, justify_x, justify_y);
}

void print_route_time(long seconds, int x, int y, int style, int justify_x, int justify_y,
                      int with_seconds)
{
    // The upper-cased std::string is a temporary, and its c_str() stays valid until the end of
    // this full expression, which covers the drawing call.
    print_time_text(upper_case(time_day_text(seconds, with_seconds).c_str()).c_str(), x, y, style,
                    justify_x, justify_y);
}

void print_time(long seconds, int x, int y, int style)
{
    print_time(seconds, x, y, style, -1, 0, 0);
}

void print_time(long seconds, int x, int y) { print_time(seconds, x, y, 0, -1, 0, 0); }

void corner_write(int line, const char* text, int wait)
{
    (void)line;
    (void)wait;  // a wait on an invisible text would be a silent hang
    // The line and wait arguments are ignored. Null writes nothing, an empty text writes a bare
    // newline, and a newline is added only when the text lacks one.
    if (text == nullptr)
        return;
    size_t n = std::strlen(text);
    std::fputs(text, stderr);
    if (n == 0 || text[n - 1] != '\n')
        std::fputc('\n', stderr);
    std::fflush(stderr);
}

void corner_write(int line, const char* text) { corner_write(line, text, 0); }

void corner_write(const char* text) { corner_write(-1, text); }

int ssplit(char* line, char** words, int max_words)
{
    int count = 0;
    // words[0] is set before the limit test, so the result is 1 even when max_words is below 1.
    words[0] = line;
    if (max_words < 1)
        return 1;
    const size_t len = std::strlen(line);
    size_t pos = 0;
    while (pos < len && line[pos] != '\0') {
        if (line[pos] == '"') {
            // Pass the quoted run: stand on the character after the closing
            // quote, or at the end of the line when there is none.
            ++pos;
            while (pos < len && line[pos] != '"')
                ++pos;
            if (pos < len)
                ++pos;
            // When the closing quote was the last character, or there was none, the scan ends and
            // the quoted run stays inside the current word.
            if (pos >= len)
                break;
        }
        // The count + 1 < max_words test keeps new word starts below max_words. With "a b c" and a
        // limit of 2, the words are "a" and "b c".
        if (line[pos] == ' ' && count + 1 < max_words) {
            line[pos] = '\0';
            ++count;
            words[count] = line + pos + 1;
        }
        ++pos;
    }
    return count + 1;
}

std::string upper_case(const char* s)
{
    // A null pointer gives an empty string; toupper receives the char as unsigned char so that
    // negative chars stay in its range.
    std::string out = s != nullptr ? s : "";
    for (char& c : out)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}
