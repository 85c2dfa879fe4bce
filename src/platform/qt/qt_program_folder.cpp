#include "platform/qt/qt_program_folder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include "base/paths.h"
#include "platform/program_folder.h"

namespace hv {

QString shippedResourceFolder() {
  const QString beside = QCoreApplication::applicationDirPath() + "/resources";
  if (QFileInfo(beside).isDir()) return beside;
  return QStringLiteral(HALVANE_RESOURCE_DIR);
}

namespace {

// Shipped files that name the program folder: "{ProgramFolder}" in them
// becomes the folder (ending in "/") as they are seeded.
bool namesTheProgramFolder(const QString& fileName) {
  return fileName.compare("ASCIIDef.txt", Qt::CaseInsensitive) == 0;
}

bool copyShipped(const QFileInfo& file, const QString& target, const QString& programFolder) {
  if (!namesTheProgramFolder(file.fileName())) return QFile::copy(file.filePath(), target);
  QFile in(file.filePath());
  if (!in.open(QIODevice::ReadOnly)) return false;
  QByteArray text = in.readAll();
  text.replace("{ProgramFolder}", (programFolder.endsWith('/') ? programFolder : programFolder + '/').toUtf8());
  QSaveFile out(target);
  if (!out.open(QIODevice::WriteOnly)) return false;
  out.write(text);
  return out.commit();
}

// Seeds one folder and, below it, the sub-folders that hold shipped files.
bool seedFolder(const QString& folder, const QString& resourceFolder, const QString& programFolder) {
  if (!QDir().mkpath(folder)) return false;
  const QFileInfoList shipped = QDir(resourceFolder).entryInfoList(QDir::Files | QDir::NoDotAndDotDot);
  for (const QFileInfo& file : shipped) {
    try {
      if (resolveFile(folder.toStdString(), file.fileName().toStdString())) continue;
    } catch (...) {
      continue;
    }
    // The copy writes a temporary file and renames it into place.
    const QString target = folder + '/' + file.fileName();
    if (copyShipped(file, target, programFolder))
      QFile::setPermissions(target, QFile::permissions(target) | QFile::WriteOwner | QFile::ReadOwner);
  }
  const QFileInfoList subs = QDir(resourceFolder).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks);
  for (const QFileInfo& sub : subs) {
    // A sub-folder without files of its own or below is not created.
    if (QDir(sub.filePath()).entryInfoList(QDir::Files | QDir::NoDotAndDotDot).isEmpty() &&
        QDir(sub.filePath()).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot).isEmpty())
      continue;
    seedFolder(folder + '/' + sub.fileName(), sub.filePath(), programFolder);
  }
  return true;
}

}  // namespace

bool seedProgramFolder(const QString& folder, const QString& resourceFolder) {
  return seedFolder(folder, resourceFolder, folder);
}

QString initProgramFolder() {
  const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
  seedProgramFolder(folder, shippedResourceFolder());
  setProgramFolder(folder.toStdString());
  return folder;
}

}  // namespace hv
