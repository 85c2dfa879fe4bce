#include "platform/qt/qt_help.h"

#include <QGuiApplication>
#include <QMap>
#include <QPointer>
#include <QScreen>
#include <QTextBrowser>
#include <QUrl>

#include "base/paths.h"
#include "platform/message_box.h"
#include "platform/program_folder.h"

namespace hv {

namespace {
QMap<QString, QPointer<QTextBrowser>>& windows() {
  static QMap<QString, QPointer<QTextBrowser>> w;
  return w;
}

QString keyOf(const std::string& helpFile) { return QString::fromStdString(helpFile).toLower(); }

std::string pageName(const std::string& helpFile) {
  std::string base = helpFile;
  if (auto dot = base.rfind('.'); dot != std::string::npos) base.resize(dot);
  return base + ".html";
}
}  // namespace

QTextBrowser* helpWindow(const std::string& helpFile) { return windows().value(keyOf(helpFile)).data(); }

bool showHelp(const std::string& helpFile, HelpCommand command, int context) {
  const QString key = keyOf(helpFile);
  if (command == HelpCommand::Close) {
    QPointer<QTextBrowser> w = windows().take(key);
    if (!w) return false;
    w->close();
    w->deleteLater();
    return true;
  }
  const std::string page = pageName(helpFile);
  std::optional<std::string> path;
  try {
    if (!programFolder().empty() && isPlainFileName(helpFile)) path = resolveFile(programFolder(), page);
  } catch (...) {
    path.reset();
  }
  if (!path) {
    showMessageBox("Help", "The help page " + page + " was not found in the program folder (" + programFolder() +
                               ").",
                   MsgButtons::Ok, MsgIcon::Warning);
    return false;
  }
  QPointer<QTextBrowser>& w = windows()[key];
  if (!w) {
    w = new QTextBrowser;
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->setObjectName("HelpWindow");
    w->setOpenExternalLinks(true);
    w->resize(640, 560);
  }
  w->setSource(QUrl::fromLocalFile(QString::fromStdString(*path)));
  if (command == HelpCommand::Context && context > 0) w->scrollToAnchor(QString::number(context));
  if (command == HelpCommand::HelpOnHelp) w->scrollToAnchor("usinghelp");
  w->setWindowTitle(w->documentTitle().isEmpty() ? QString::fromStdString(page) : w->documentTitle());
  w->show();
  w->raise();
  return true;
}

}  // namespace hv
