/*
 * Fills in the shell's service hooks so that start-up and shut-down can reach the collector link,
 * the version check and the guided tour without knowing the frame. The link sits in one
 * process-wide slot, which the collector hooks read afresh at each call, so they do nothing once
 * it is gone.
 */
#include "shell/ui/frame_links.h"

#include "chart/chart_document.h"
#include "platform/message_box.h"
#include "platform/qt/qt_collector_link.h"
#include "shell/ui/version_check.h"
#include "shell/globals.h"
#include "shell/shell_services.h"
#include "shell/ui/main_window.h"

namespace hv {

namespace {
CollectorLink*& linkSlot() {
  static CollectorLink* link = nullptr;
  return link;
}
}  // namespace

CollectorLink* collectorLink() { return linkSlot(); }

void installFrameLinks(MainWindow& frame) {
  auto* link = new CollectorLink(kCollectorServerName, &frame);
  linkSlot() = link;
  // Empties the slot when the link is destroyed, so no later hook uses a dangling pointer.
  QObject::connect(link, &QObject::destroyed, [] { linkSlot() = nullptr; });
  link->setOnAllFilesUpdated([&frame](const QString&) { frame.showCollectorMark(); });

  ShellServices& s = shellServices();
  // At start-up only a newer version is worth a word: an unreachable server
  // or a current version never interrupts the start.
  s.startupVersionCheck = [] {
    const UpdateResult r = runUpdateCheck(versionFileUrl());
    if (r.outcome == UpdateOutcome::Available)
      showMessageBox(kUpdateResultsTitle, updateAvailableMessage(r.file), MsgButtons::Ok, MsgIcon::Information);
  };
  s.linkCollector = [] {
    CollectorLink* l = collectorLink();
    if (!l) return false;
    l->createMessageWindow();
    const bool linked = l->registerForFileUpdates();
    // Cleared only after a successful registration; a failed one leaves the flag as it was.
    if (linked) CollectorUpdatePending = false;
    return linked;
  };
  s.unregisterCollector = [] {
    if (CollectorLink* l = collectorLink()) l->unregisterForFileUpdates();
  };
  s.destroyMessageWindow = [] {
    if (CollectorLink* l = collectorLink()) l->destroyMessageWindow();
  };
  // Holds the frame by reference, so it may run only while the frame exists.
  s.closeGuidedTour = [&frame] { frame.MmnuGtClose_Click(); };
}

}  // namespace hv
