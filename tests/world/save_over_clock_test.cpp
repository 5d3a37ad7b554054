// The question before a campaign save that would replace another program's
// work tells a sortie flown from another program's save by the clock in the
// head of CAMPAIGN.CG: its WORLD_STATUS line, looked for among the first 64
// lines that are no comments, read when it gives a day and an hour.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "files/campaign_file.h"
#include "files/file_services.h"
#include "model/lists.h"
#include "shell/globals.h"
#include "shell/save_sequence.h"
#include "support/temp_dir.h"
#include "campaign_folder.h"

namespace save_over_clock {
namespace {

class SaveOverClock : public CampaignFolder {
protected:
    SaveOverClock() : CampaignFolder("varnok_save_over_clock_") {}
};

// Another program writes CAMPAIGN.CG with the given head; a save of the
// plan asks first, and Cancel keeps that file. The question's lines.
std::vector<std::string> question_after(const std::string& head)
{
    write_text_file("CAMPAIGN.CG", head);
    std::vector<std::vector<std::string>> asked;
    set_file_question_hook([&asked](const std::vector<std::string>& lines) {
        asked.push_back(lines);
        return 0;  // Cancel
    });
    changes[0] = 1;
    EXPECT_EQ(save_files(0), 0);
    set_file_question_hook(nullptr);
    EXPECT_EQ(read_text_file("CAMPAIGN.CG"), head);
    EXPECT_EQ(changes[0], 1);
    return asked.size() == 1 ? asked[0] : std::vector<std::string>{};
}

// A head of `before` lines that are no comments, then the given line.
std::string head_with(int before, const std::string& line, int comments = 0)
{
    std::string text;
    for (int i = 0; i < comments; ++i)
        text += "; a note " + std::to_string(i) + "\r\n";
    for (int i = 0; i < before; ++i)
        text += "UNIT " + std::to_string(i) + " 0 0\r\n";
    return text + line + "\r\nUNIT end\r\n";
}

// The clock is looked for in the first 64 lines that are no comments, each
// line with a ';' skipped uncounted; a later clock there is a sortie flown,
// none found is another program's save. A clock line needs its day and its
// hour, and nothing more; one outside the clock's range is none.
TEST_F(SaveOverClock, TheClockIsReadFromTheFirst64LinesThatAreNoComments)
{
    const int day = world_status_conf[0] + 1, hour = world_status_conf[1];
    const std::string later = "WORLD_STATUS " + std::to_string(day) + " " + std::to_string(hour);
    const std::string flown = "Sortie Flown!", elsewhere = "Campaign Saved Elsewhere!";
    const struct {
        const char* what;
        std::string head;
        std::string title;
        int clock_day = -1;  // the day flown to, when not the plan's next
        int clock_hour = -1; // the hour flown to, when not the plan's
    } cases[] = {
        {"the first line", head_with(0, later + " 0 0"), flown},
        {"the 64th line", head_with(63, later + " 0 0"), flown},
        {"the 65th line", head_with(64, later + " 0 0"), elsewhere},
        {"the 64th line after 10 comments", head_with(63, later + " 0 0", 10), flown},
        {"the 65th line after 10 comments", head_with(64, later + " 0 0", 10), elsewhere},
        {"a clock of a day and an hour alone", head_with(5, later), flown},
        {"a clock of a day alone", head_with(5, "WORLD_STATUS " + std::to_string(day)), elsewhere},
        // A clock the campaign's reader refuses is no clock flown to.
        {"the clock's last day", head_with(5, "WORLD_STATUS " + std::to_string(MAX_CLOCK_DAY) + " 0 0 0"), flown,
         MAX_CLOCK_DAY},
        {"the day after it", head_with(5, "WORLD_STATUS " + std::to_string(MAX_CLOCK_DAY + 1) + " 0 0 0"), elsewhere},
        {"a day past the clock's range", head_with(5, "WORLD_STATUS 2147483647 0 0 0"), elsewhere},
        {"the day's last hour", head_with(5, "WORLD_STATUS " + std::to_string(day) + " 23 0 0"), flown, day, 23},
        {"an hour past the day", head_with(5, "WORLD_STATUS " + std::to_string(day) + " 24 0 0"), elsewhere},
        {"the plan's own clock", head_with(5, "WORLD_STATUS " + std::to_string(world_status_conf[0]) + " " +
                                                  std::to_string(hour) + " 0 0"),
         elsewhere},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<std::string> lines = question_after(c.head);
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines[0], c.title);
        if (c.title == flown) {
            std::string text;
            for (const std::string& l : lines)
                text += l + " ";
            char clock[32];
            const int shown_day = (c.clock_day < 0 ? day : c.clock_day) + 1;
            const int shown_hour = c.clock_hour >= 0 ? c.clock_hour : c.clock_day < 0 ? hour : 0;
            std::snprintf(clock, sizeof clock, "DAY %d HOUR %02d:00", shown_day, shown_hour);
            EXPECT_NE(text.find(clock), std::string::npos) << text;
        }
    }
}

// The two clocks are compared in hours of 24-hour days: with the plan on a
// later day, one hour on is a sortie flown, the plan's own hour is not.
TEST_F(SaveOverClock, ThePlansClockOnALaterDayIsCountedInDaysOf24Hours)
{
    world_status_conf[0] = 5;
    world_status_conf[1] = 20;
    const struct {
        const char* what;
        int day, hour;
        const char* title;
    } cases[] = {
        {"the plan's own clock", 5, 20, "Campaign Saved Elsewhere!"},
        {"an hour later", 5, 21, "Sortie Flown!"},
        {"the next day's first hour", 6, 0, "Sortie Flown!"},
        {"an hour before", 5, 19, "Campaign Saved Elsewhere!"},
        {"a day before, an hour later", 4, 21, "Campaign Saved Elsewhere!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<std::string> lines = question_after(
            head_with(3, "WORLD_STATUS " + std::to_string(c.day) + " " + std::to_string(c.hour) + " 0 0"));
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines[0], c.title);
    }
}

}  // namespace
}  // namespace save_over_clock
