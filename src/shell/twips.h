// The twips helper lives in base, below every window that places itself.
#pragma once

#include "base/twips.h"
