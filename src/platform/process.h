// Starting a companion program as a separate process. The program is given
// as a path and its arguments as a list: nothing passes through a shell, so
// no argument (a folder, a symbol) can ever change what runs. The caller
// neither waits for the process nor ends it; finished processes are reaped
// here so none lingers.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace hv {

// Starts program with the arguments (argv[1..]) in workingFolder (the
// caller's own folder when empty). Returns the process id (above 0).
// Raises error 53 when the program file does not exist and 75 when it
// exists but cannot be started (not executable, no permission, a folder).
int64_t startProcess(const std::string& program, const std::vector<std::string>& arguments,
                     const std::string& workingFolder);

// True while a process started by startProcess still runs. Once it has
// ended (and for any id startProcess did not return) false.
bool processRunning(int64_t id);

}  // namespace hv
