/*
 * Makes a window's widgets and appends each to the matching list of its kind_widgets, where a
 * unique_ptr owns it. The methods that return a pointer give back a non-owning pointer into that
 * list, so the caller can keep it in one of the window's box arrays. make_widgets ties the maker
 * to one window and its lists. check_alone keeps a set of radio buttons to a single choice.
 */
#include "views/widget_maker.h"

#include <memory>
#include <vector>

#include "model/enums.h"
#include "kit/button.h"
#include "kit/checkbox.h"
#include "kit/dropbox.h"
#include "kit/panel.h"
#include "kit/radio.h"
#include "windows/mwindow.h"

// Dereferences win.widgets, so the window's widget lists must exist before the maker is made.
widget_maker make_widgets(mwindow& win)
{
    return widget_maker{win, *win.widgets};
}

void widget_maker::panel(int w, int h, int colour, int raised, int px, int py)
{
    auto p = std::make_unique<Panel>();
    p->init(px, py, w, h, raised, 1, colour);
    k.panels.push_back(std::move(p));
}

Button* widget_maker::button(const char* text, int face, int bx, int by)
{
    auto b = std::make_unique<Button>();
    b->init(bx, by, text, 0);
    b->set_backcolor(face);
    k.buttons.push_back(std::move(b));
    // The pointer stays valid while the list owns the button: growing the vector moves the
    // unique_ptr, not the Button it points to.
    return k.buttons.back().get();
}

void widget_maker::picture_button(const unsigned char* picture, int w, int h)
{
    auto b = std::make_unique<Button>();
    b->init(0, 0, picture, w, h);
    k.buttons.push_back(std::move(b));
}

void widget_maker::counter(int one_based, const char* label, unsigned long maximum,
                           countbox_types kind, int colour, int minimum)
{
    auto c = std::make_unique<CountBox>();
    if (minimum >= 0)
        c->init(one_based, 0, 0, colour, label, maximum, kind, minimum);
    else
        c->init(one_based, 0, 0, colour, label, maximum, kind);
    k.counters.push_back(std::move(c));
}

void widget_maker::drop_list(const char* label, int colour, int count, const char* const* items)
{
    auto d = std::make_unique<Dropbox>();
    d->init(0, 0, colour, label, count, items);
    k.drop_lists.push_back(std::move(d));
}

namespace {

Gradio* add_radio(std::vector<std::unique_ptr<Gradio>>& into, const char* label, int background)
{
    auto r = std::make_unique<Gradio>();
    r->init(0, 0, label);
    // A background below 0, the default, leaves the radio's own colour.
    if (background >= 0)
        r->set_bkcolor(background);
    into.push_back(std::move(r));
    return into.back().get();
}

}  // namespace

Gradio* widget_maker::box_radio(const char* label, int background)
{
    return add_radio(k.box_radios, label, background);
}

Gradio* widget_maker::radio(const char* label, int background)
{
    return add_radio(k.radios, label, background);
}

Gcheckbox* widget_maker::side_box(const char* label, int background)
{
    auto c = std::make_unique<Gcheckbox>();
    c->init(0, 0, label);
    c->set_bkcolor(background);
    k.box_checks.push_back(std::move(c));
    return k.box_checks.back().get();
}

void widget_maker::alleg_boxes(int background)
{
    // The radios are owned by box_radios; win.alleg_boxes holds only non-owning pointers to them,
    // labelled by Alleg_Name.
    for (int i = 0; i < 6; ++i)
        win.alleg_boxes[i] = box_radio(Alleg_Name(i), background);
}

void check_alone(Gradio* const* boxes, int n, int chosen)
{
    // Only boxes that change are touched, and boxes[chosen] is read without a range check, so
    // chosen must lie in 0..n-1. Example: n 4, chosen 2, box 0 checked: box 0 is unchecked, box 2
    // checked, boxes 1 and 3 left alone.
    for (int i = 0; i < n; ++i)
        if (i != chosen && boxes[i] != nullptr && boxes[i]->is_checked())
            boxes[i]->uncheck();
    if (boxes[chosen] != nullptr && !boxes[chosen]->is_checked())
        boxes[chosen]->check();
}
