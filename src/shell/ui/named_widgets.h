// The shell's windows take their named controls from platform/qt.
#pragma once

#include "platform/qt/named_widgets.h"
