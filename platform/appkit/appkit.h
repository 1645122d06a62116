#pragma once
// Everything of the window-system layer in one include.
#include "platform/appkit/alert.h"
#include "platform/appkit/controls.h"
#include "platform/appkit/event.h"
#include "platform/appkit/geometry.h"
#include "platform/appkit/image.h"
#include "platform/appkit/image_view.h"
#include "platform/appkit/interface.h"
#include "platform/appkit/menu.h"
#include "platform/appkit/pasteboard.h"
#include "platform/appkit/undo.h"
#include "platform/appkit/view.h"
#include "platform/appkit/window.h"
