// Process-wide values the Open dialog owns. Plain variables on purpose:
// the frame, the chart and the batch commands read them as the dialog left
// them, all on the user-interface thread. (Its two chart options,
// ShowAllSubgraphs and PrivateTutorialMode, live with the chart that reads
// them: chart/chart_document.h.)
#pragma once

#include <cstdint>
#include <functional>

namespace hv {

// What the dialog's grid shows: 0 the folder listing, 1 the recently-opened
// list, 2 a favourites folder, 3 a sub-folder search result.
inline int32_t LoadWindowState = 0;
// 1 while the sub-folder search runs.
inline int32_t LoadingInProgress = 0;
// 1 asks the running sub-folder search to stop.
inline int32_t SearchAbortRequested = 0;
// Whether the guided tour runs (the shell's flag; the program installs the
// reading). The dialog and the favourites folder dialogs then stand at the
// screen's left edge, centred on the frame window's height.
inline std::function<bool()> GuidedTourActiveReading;
inline bool guidedTourRunning() { return GuidedTourActiveReading && GuidedTourActiveReading(); }

}  // namespace hv
