// What the advisors' end-to-end tests share: the keys they press, how they
// tell the review's boxes apart, and the click on a three-button box's No.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "kit/kit_globals.h"
#include "kit/modal.h"
#include "kit/msgbox.h"
#include "platform/fg.h"
#include "platform/headless/headless.h"
#include "support/program_run.h"

namespace advisor_boxes {

constexpr unsigned char ENTER = 13;
constexpr unsigned char DOWN = 80;
constexpr unsigned char UP = 72;

// The box that ends one side's review.
inline bool summary(const shown_box& b)
{
    return b.buttons == 1 && !b.lines.empty() && b.lines[0] == "Advisor Review Completed.";
}

// A finding box whose Yes brings a window forward and ends the review.
inline bool offers_a_window(const shown_box& b)
{
    return b.lines.back().rfind("Would you like to see", 0) == 0;
}

// A box as one line of text: its title, then each line.
inline std::string text_of(const shown_box& b)
{
    std::string s = b.title;
    for (const std::string& l : b.lines)
        s += " / " + l;
    return s;
}

// Advisors > item (0 Air, 1 Sea, 2 Ground), the side dialog answered with
// "All" (one up from the first choice) or its first choice, "Nato".
inline void open_advisor(plat::headless::HeadlessBackend& hb, int item, bool all)
{
    hb.polls(5).press('a', plat::kAlt).polls(5);
    for (int i = 0; i < item; ++i)
        hb.key(0, DOWN);
    hb.key(ENTER, 0);
    hb.wait_for(plat::kEventBox);
    if (all)
        hb.key(0, UP);
    hb.key(ENTER, 0);
}

// A run whose script is exhausted (a box nobody answers) ends with the last
// box's text.
inline void tell_last_box(plat::headless::HeadlessBackend& hb, const std::vector<shown_box>& boxes)
{
    hb.set_exhausted_handler([&boxes](const std::string& why) {
        throw plat::headless::ScriptExhausted(why + "; last box: " +
                                              (boxes.empty() ? std::string() : text_of(boxes.back())));
    });
}

// Clicks No on the three-button box of `lines` text lines on the screen.
inline void click_no(plat::headless::HeadlessBackend& hb, int lines)
{
    fgf_select(regsys);
    const int H = box_row() * (lines + 5);
    const int top = fg_getmaxy() / 2 - H / 2;
    hb.click(fg_getmaxx() / 2 - 24 + 8, top + H - 25 + 4);
}

// A run of the program on a fresh sample world that records every box shown;
// a script left without input ends with the last box's text.
class ReviewRunTest : public shell_test::BoxRecordingRunTest {
protected:
    using BoxRecordingRunTest::BoxRecordingRunTest;
    void SetUp() override
    {
        BoxRecordingRunTest::SetUp();
        tell_last_box(hb, boxes);
    }

    // Answers a review's boxes as a user saying Yes to every proposal (No
    // where a box offers a window, Enter to every other box) up to the
    // summary of the last of `sides` sides; then runs `then`.
    void answer_review(int sides, std::function<void()> then)
    {
        hb.wait_for(plat::kEventBox).marker([this, sides, then] {
            const shown_box& b = boxes.back();
            if (summary(b)) {
                hb.key(ENTER, 0);
                if (++summaries == sides) {
                    hb.polls(10).marker(then);
                    return;
                }
            } else if (b.buttons == 3 && offers_a_window(b)) {
                click_no(hb, static_cast<int>(b.lines.size()) + 1);
            } else {
                if (b.buttons == 3)
                    ++yes;
                hb.key(ENTER, 0);
            }
            answer_review(sides, then);
        });
    }

    int summaries = 0;  // summaries answered
    int yes = 0;        // proposals answered Yes
};

}  // namespace advisor_boxes
