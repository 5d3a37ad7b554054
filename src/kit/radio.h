// Radio buttons. There is no group object: the owner keeps its buttons in an
// array and, when one is clicked, unchecks the one chosen before and checks
// the new one. A radio button's y is its bottom row.
#pragma once

#include "kit/checkbox.h"

class Gradio : public Gcheckbox {
public:
    Gradio() = default;
    ~Gradio() override = default;

    void show() override { show(0); }
    virtual void show(int offpage);
    void check() override;
    void uncheck() override;
    int hit() const override;
};

// A radio button that also shows a number in a column of its own.
class Gradio_extra : public Gradio {
public:
    Gradio_extra() = default;
    ~Gradio_extra() override = default;

    void init(int x, int y, const char* label, int column, int value, int tag, int colour);
    void show() override;
    void show(int) override { show(); }
    void check() override;
    void uncheck() override;
    void Update(int value);
    int hit() const override;
    int get_value() const { return value; }
    int get_tag() const { return tag; }

private:
    void draw_value(int style) const;

    int value = 0;
    int column = 0;
    int tag = 0;
    int rub_colour = KC_FACE;   // the background used to rub out text
};
