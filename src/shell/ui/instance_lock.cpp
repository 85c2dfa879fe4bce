/*
 * Holds a lock file for as long as this process keeps the lock object, with the path and the lock
 * in function-local statics. The path is worked out on first use and then kept.
 */
#include "shell/ui/instance_lock.h"

#include <QDir>
#include <QLockFile>
#include <QStandardPaths>

#include <memory>

namespace hv {

namespace {
QString& lockPath() {
  static QString p;
  return p;
}
std::unique_ptr<QLockFile>& heldLock() {
  static std::unique_ptr<QLockFile> lock;
  return lock;
}
}  // namespace

QString instanceLockPath() {
  if (lockPath().isEmpty()) {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty()) folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    QDir().mkpath(folder);
    lockPath() = folder + "/halvane.lock";
  }
  return lockPath();
}

void setInstanceLockPath(const QString& path) {
  // The old lock must go first, or acquireInstanceLock() would report success for a file at the
  // former path.
  releaseInstanceLock();
  lockPath() = path;
}

bool acquireInstanceLock() {
  // Asking again while holding the lock succeeds.
  if (heldLock()) return true;
  auto lock = std::make_unique<QLockFile>(instanceLockPath());
  // Never stale by age: only a lock whose program is gone is taken over.
  lock->setStaleLockTime(0);
  // A zero timeout tries once without waiting.
  if (!lock->tryLock(0)) return false;
  heldLock() = std::move(lock);
  return true;
}

void releaseInstanceLock() { heldLock().reset(); }

}  // namespace hv
