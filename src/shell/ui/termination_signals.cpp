#include "shell/ui/termination_signals.h"

#include <QSocketNotifier>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

#include "shell/shutdown.h"
#include "shell/ui/main_window.h"

namespace hv {

namespace {

// A signal handler may only write to a descriptor: the event loop reads the
// signal's number from the other end and closes the frame there.
int signalPipe[2] = {-1, -1};

void onSignal(int number) {
  const char byte = static_cast<char>(number);
  [[maybe_unused]] ssize_t n = ::write(signalPipe[0], &byte, 1);
}

}  // namespace

void closeFrameOnTerminationSignals(MainWindow& frame) {
  if (signalPipe[0] < 0 && ::socketpair(AF_UNIX, SOCK_STREAM, 0, signalPipe) != 0) return;
  auto* notifier = new QSocketNotifier(signalPipe[1], QSocketNotifier::Read, &frame);
  QObject::connect(notifier, &QSocketNotifier::activated, &frame, [&frame] {
    char byte = 0;
    if (::read(signalPipe[1], &byte, 1) != 1) return;
    frame.closeWithReason(byte == SIGHUP ? kCloseBySystem : kCloseByTaskManager);
  });
  struct sigaction action = {};
  action.sa_handler = onSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  ::sigaction(SIGTERM, &action, nullptr);
  ::sigaction(SIGHUP, &action, nullptr);
}

}  // namespace hv
