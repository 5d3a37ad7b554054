/*
 * Defines the constructor and destructor here, where every widget class is complete, as
 * unique_ptr's deletion needs.
 */
#include "windows/content_widgets.h"

#include "kit/button.h"
#include "kit/checkbox.h"
#include "kit/countbox.h"
#include "kit/dropbox.h"
#include "kit/gstring.h"
#include "kit/minicheckbox.h"
#include "kit/panel.h"
#include "kit/radio.h"

kind_widgets::kind_widgets() = default;
kind_widgets::~kind_widgets() = default;
