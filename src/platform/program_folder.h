// The program folder: a per-user writable folder holding the program's own
// files (HVinit.txt, RL.txt, Favor*.txt, ASCIIDef.txt, tips, work files).
// The program points it at Qt's application data location and seeds it from
// the shipped resources; tests point it at a temporary folder.
#pragma once

#include <string>
#include <string_view>

namespace hv {

// The folder, ending in "/". Empty until set.
const std::string& programFolder();
void setProgramFolder(std::string_view folder);
// The path of a file in the program folder.
std::string programFile(std::string_view name);

}  // namespace hv
