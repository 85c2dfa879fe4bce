#include "platform/process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "base/runtime_error.h"

extern char** environ;

namespace hv {

namespace {

// The processes started and not yet seen to end.
std::vector<pid_t>& started() {
  static std::vector<pid_t> pids;
  return pids;
}

// True when the process has ended (and is reaped now).
bool reapIfEnded(pid_t pid) {
  int status = 0;
  const pid_t r = ::waitpid(pid, &status, WNOHANG);
  return r == pid || (r < 0 && errno == ECHILD);
}

void reapEnded() {
  auto& pids = started();
  pids.erase(std::remove_if(pids.begin(), pids.end(), reapIfEnded), pids.end());
}

class SpawnSetup {
 public:
  SpawnSetup() {
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawnattr_init(&attr);
  }
  ~SpawnSetup() {
    ::posix_spawn_file_actions_destroy(&actions);
    ::posix_spawnattr_destroy(&attr);
  }
  SpawnSetup(const SpawnSetup&) = delete;
  SpawnSetup& operator=(const SpawnSetup&) = delete;
  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attr;
};

}  // namespace

int64_t startProcess(const std::string& program, const std::vector<std::string>& arguments,
                     const std::string& workingFolder) {
  reapEnded();
  struct stat st {};
  if (program.empty() || ::stat(program.c_str(), &st) != 0) raise(err::FileNotFound);
  if (!S_ISREG(st.st_mode)) raise(err::PathFileAccess);

  SpawnSetup setup;
  // The companion reads nothing from the program's input.
  ::posix_spawn_file_actions_addopen(&setup.actions, 0, "/dev/null", O_RDONLY, 0);
  if (!workingFolder.empty()) ::posix_spawn_file_actions_addchdir_np(&setup.actions, workingFolder.c_str());
  // Its own process group: a terminal's Ctrl+C meant for the program does
  // not end the companion.
  ::posix_spawnattr_setflags(&setup.attr, POSIX_SPAWN_SETPGROUP);
  ::posix_spawnattr_setpgroup(&setup.attr, 0);

  std::vector<char*> argv;
  argv.reserve(arguments.size() + 2);
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);

  pid_t pid = 0;
  const int rc = ::posix_spawn(&pid, program.c_str(), &setup.actions, &setup.attr, argv.data(), environ);
  if (rc != 0) raise(rc == ENOENT ? err::FileNotFound : err::PathFileAccess);
  started().push_back(pid);
  return pid;
}

bool processRunning(int64_t id) {
  auto& pids = started();
  const auto it = std::find(pids.begin(), pids.end(), static_cast<pid_t>(id));
  if (it == pids.end()) return false;
  if (!reapIfEnded(*it)) return true;
  pids.erase(it);
  return false;
}

}  // namespace hv
