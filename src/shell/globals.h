// Process-wide values shared between windows: the frame toolbar's tool modes
// and the counters and texts the shell keeps for everyone. Plain variables on
// purpose: every window reads them as the toolbar left them, and all of them
// live on the user-interface thread.
#pragma once

#include <cstdint>
#include <string>

namespace hv {

// Dragging in a chart pane draws a zoom box (toolbar button 4).
inline bool ZoomBoxMode = false;
// Cross hairs follow the mouse in the chart panes (toolbar button 5).
inline bool CrossHairMode = false;
// The data window is open (toolbar button 3).
inline bool DataWindowShown = false;
// The broker instructions window is open (toolbar button 6).
inline bool BrokerWindowShown = false;
// The toolbar button last chosen or bordered (3 data window, 6 broker
// window); 0 before any.
inline int32_t ActiveToolbarButton = 0;
// One line break of the program's own text: carriage return and line feed.
inline std::string NewLine = "\r\n";
// What the one-line input dialog returned: the text accepted, or "Cancel".
inline std::string InputFormResult = "Cancel";

}  // namespace hv
