/*
 * Wraps Button calls so that a null button is ignored, and makes a window's frame buttons. Each
 * call to create_frame_buttons first deletes any buttons made before. It then makes close,
 * minimise and maximise for every window, plus feature, zoom, resize and four scroll arrows for
 * the type-0 Theatre Map, or only up and down arrows for type-1 windows.
 */
#include "windows/frame_buttons.h"

#include "kit/button.h"
#include "windows/frame_pictures.h"
#include "windows/mwindow.h"

// A null button does nothing and reads as 0, because a window holds only the frame buttons its
// type gets.
int fbtn_hit(Button* b) { return b ? b->hit() : 0; }
int fbtn_react(Button* b) { return b ? b->react() : 0; }
void fbtn_press(Button* b) { if (b) b->press(); }
void fbtn_show(Button* b) { if (b) b->show(); }
int fbtn_is_pressed(Button* b) { return b ? b->is_pressed() : 0; }
void fbtn_repos(Button* b, int x, int y) { if (b) b->repos(x, y); }

namespace {

Button* make(const unsigned char* picture, int w, int h)
{
    Button* b = new Button();
    b->init(0, 0, picture, w, h);
    return b;
}

}  // namespace

void create_frame_buttons(mwindow& win)
{
    Button** all[] = {&win.max_btn,  &win.min_btn,   &win.close_btn,   &win.resize_btn,
                      &win.down_btn, &win.up_btn,    &win.left_btn,    &win.right_btn,
                      &win.feature_btn, &win.zoomin_btn, &win.zoomout_btn};
    for (Button** b : all) {
        // Deleting and nulling first lets the call repeat without leaking, and leaves the unused
        // slots null. Every slot must be null or come from new.
        delete *b;
        *b = nullptr;
    }
    if (win.win_type == 0 && win.win_number == WIN_THEATRE_MAP) {
        win.feature_btn = make(OPTS2, 10, 9);
        win.zoomin_btn = make(I_ZOOM, 10, 9);
        win.zoomout_btn = make(I_UNZOOM, 10, 9);
        win.resize_btn = make(I_RESIZE2, 11, 9);
        win.up_btn = make(UARROW, 9, 9);
        win.down_btn = make(DNARROW, 9, 9);
        win.left_btn = make(LFTARROW, 10, 8);
        win.right_btn = make(RTARROW, 10, 8);
    } else if (win.win_type == 1) {
        win.down_btn = make(DNARROW, 9, 9);
        win.up_btn = make(UARROW, 9, 9);
    }
    win.max_btn = make(MAXWIN, 10, 9);
    win.min_btn = make(MINWIN, 10, 9);
    win.close_btn = make(CLOSEWIN, 10, 9);
}
