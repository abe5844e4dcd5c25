#pragma once
// The window library in one include.

#include "duilib/ui_attr.h"
#include "duilib/ui_button.h"
#include "duilib/ui_container.h"
#include "duilib/ui_control.h"
#include "duilib/ui_defs.h"
#include "duilib/ui_dlgbuilder.h"
#include "duilib/ui_horizontal_layout.h"
#include "duilib/ui_label.h"
#include "duilib/ui_manager.h"
#include "duilib/ui_render.h"
#include "duilib/ui_string.h"
#include "duilib/ui_text.h"
#include "duilib/ui_vertical_layout.h"
#include "duilib/ui_window.h"
