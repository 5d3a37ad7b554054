// The check boxes and radio buttons a window owns, read and set by the
// desktop file: 1 ticked, 0 not ticked, -1 when the window has no box there.
#pragma once

class Gcheckbox;
class Gradio;

int box_state(Gcheckbox* box);
int box_state(Gradio* box);
void set_box_state(Gcheckbox* box, int ticked);
void set_box_state(Gradio* box, int ticked);
