// Installs the frame's links with the outside: the start-up version check,
// the data-collector link and its "Q" mark, and the guided tour's close at
// shut-down, as the shell's start-up and shut-down call them.
#pragma once

namespace hv {

class MainWindow;
class CollectorLink;

void installFrameLinks(MainWindow& frame);
// The program's collector link (nullptr before installFrameLinks).
CollectorLink* collectorLink();

}  // namespace hv
