// One running program per user: a lock file in the user's runtime folder
// (else the configuration folder). The lock is held until the program ends;
// a lock left by a program that died is taken over.
#pragma once

#include <QString>

namespace hv {

// Takes the lock; false when another running program holds it.
bool acquireInstanceLock();
void releaseInstanceLock();
// The lock file's path (tests point it into a temporary folder).
QString instanceLockPath();
void setInstanceLockPath(const QString& path);

}  // namespace hv
