// The frame shared by the check list and the pick-one list.
#include "kit/list_layout.h"

#include <string>
#include <vector>

#include "kit/help.h"
#include "ui_fixture.h"

// The frame lays out its buttons and prompt in the regular font, whatever
// font its caller left selected: the box drawn after another font is the
// box drawn after the regular one, pixel for pixel.
TEST_F(UiTest, AListFrameIsLaidOutInTheRegularFontWhateverWasSelected)
{
    const char* items[] = {"ALPHA", "BRAVO"};
    const int context = Help::curr_context;
    struct drawn {
        std::vector<uint8_t> page;
        int ok_w, ok_h, cancel_w, help_w;
    };
    auto draw_after = [&](int font) {
        pattern(fg_getvpage(), 5);
        const list_layout L = measure_list_box("Title", "Pick one", 2, items, -1, -1);
        fgf_select(font);
        list_box_frame box;
        box.open(L, "Title", "Pick one", 7, -80, -35, 33, false);
        return drawn{page_copy(fg_getvpage()), box.ok.get_width(), box.ok.get_height(), box.cancel.get_width(),
                     box.helpb.get_width()};
    };
    const drawn regular = draw_after(regsys);
    for (int font : {boldsys, tiny}) {
        SCOPED_TRACE(font == boldsys ? "bold" : "tiny");
        const drawn other = draw_after(font);
        EXPECT_EQ(other.ok_w, regular.ok_w);
        EXPECT_EQ(other.ok_h, regular.ok_h);
        EXPECT_EQ(other.cancel_w, regular.cancel_w);
        EXPECT_EQ(other.help_w, regular.help_w);
        EXPECT_EQ(diff(other.page, regular.page), "same");
    }
    Help::curr_context = context;
}

// A list frame with a help topic makes it the one F1 shows while the box is
// open; one without a topic leaves the topic as it was.
TEST_F(UiTest, AListFrameWithATopicMakesItTheHelpContext)
{
    const char* items[] = {"ALPHA", "BRAVO"};
    const int context = Help::curr_context;
    const list_layout L = measure_list_box("Title", "Pick one", 2, items, -1, -1);
    Help::curr_context = 3;
    list_box_frame with_topic;
    with_topic.open(L, "Title", "Pick one", 7, -80, -35, 33, false);
    EXPECT_EQ(Help::curr_context, 7);
    list_box_frame without;
    without.open(L, "Title", "Pick one", -1, -80, -35, 33, false);
    EXPECT_EQ(Help::curr_context, 7);
    Help::curr_context = context;
}
