#include "platform/qt/qt_program_folder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include "base/paths.h"
#include "platform/program_folder.h"

namespace hv {

QString shippedResourceFolder() {
  const QString beside = QCoreApplication::applicationDirPath() + "/resources";
  if (QFileInfo(beside).isDir()) return beside;
  return QStringLiteral(HALVANE_RESOURCE_DIR);
}

bool seedProgramFolder(const QString& folder, const QString& resourceFolder) {
  if (!QDir().mkpath(folder)) return false;
  const QFileInfoList shipped = QDir(resourceFolder).entryInfoList(QDir::Files | QDir::NoDotAndDotDot);
  for (const QFileInfo& file : shipped) {
    try {
      if (resolveFile(folder.toStdString(), file.fileName().toStdString())) continue;
    } catch (...) {
      continue;
    }
    // QFile::copy writes a temporary file and renames it into place.
    const QString target = folder + '/' + file.fileName();
    if (QFile::copy(file.filePath(), target))
      QFile::setPermissions(target, QFile::permissions(target) | QFile::WriteOwner | QFile::ReadOwner);
  }
  return true;
}

QString initProgramFolder() {
  const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
  seedProgramFolder(folder, shippedResourceFolder());
  setProgramFolder(folder.toStdString());
  return folder;
}

}  // namespace hv
