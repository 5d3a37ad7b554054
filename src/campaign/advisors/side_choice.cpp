/*
 * Turns an advisor's allegiance argument into the sides to review, in ascending order. It asks
 * with a radio dialog only when the caller passes -1 and noise is not 0.
 */
#include "campaign/advisors/side_choice.h"

#include "kit/msgbox.h"

std::vector<int> advisor_sides(const char* title, int allegiance, int noise)
{
    if (allegiance == -1 && noise != 0) {
        static const char* const items[] = {"Nato",   "Russian", "Swedish",         "Finnish",
                                            "Baltic", "Danish",  "All but Russian", "All"};
        // First item preselected, the dialog centred; help context 0.
        allegiance = radio_dlg(title, "Select An Allegiance to Review", 8, items, 0, 0, -1, -1, 0);
    }
    // A negative value gives an empty list, whether it comes from the dialog or from a caller that
    // may not ask.
    if (allegiance < 0)
        return {};
    if (allegiance <= 5)
        return {allegiance};
    if (allegiance == 6)
        return {0, 2, 3, 4, 5};
    return {0, 1, 2, 3, 4, 5};
}
