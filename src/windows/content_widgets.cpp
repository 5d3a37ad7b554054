#include "windows/content_widgets.h"

#include "shell/ui/button.h"
#include "shell/ui/checkbox.h"
#include "shell/ui/countbox.h"
#include "shell/ui/dropbox.h"
#include "shell/ui/gstring.h"
#include "shell/ui/minicheckbox.h"
#include "shell/ui/panel.h"
#include "shell/ui/radio.h"

kind_widgets::kind_widgets() = default;
kind_widgets::~kind_widgets() = default;
