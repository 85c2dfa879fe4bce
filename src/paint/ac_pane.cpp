#include "paint/indicator_panes.h"

#include "paint/paint_pass.h"
#include "platform/surface.h"

namespace hv {

bool DrawACPane(PaintPass& pass, Surface& pane) { return true; }

}  // namespace hv
