/*
 * Shows HTML help pages in browser windows and decides where their links may lead. showHelp finds
 * the page, then reuses or makes the window kept in a map under the lower-cased help file name. A
 * clicked link comes back through followLink, which asks helpLinkTarget whether to load it, hand
 * it to the opener or drop it.
 */
#include "platform/qt/qt_help.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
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
// A QPointer turns null when its window is deleted, so an entry can outlive its window and must be
// tested before use.
QMap<QString, QPointer<QTextBrowser>>& windows() {
  static QMap<QString, QPointer<QTextBrowser>> w;
  return w;
}

std::function<void(const QUrl&)>& linkOpener() {
  static std::function<void(const QUrl&)> opener = [](const QUrl& url) { QDesktopServices::openUrl(url); };
  return opener;
}

void followLink(QTextBrowser& w, const QUrl& link) {
  const QUrl url = w.source().resolved(link);
  switch (helpLinkTarget(url, programFolder())) {
    case HelpLinkTarget::HelpWindow: w.setSource(url); break;
    case HelpLinkTarget::Browser:
      // An empty opener may have been installed; web links then do nothing.
      if (linkOpener()) linkOpener()(url);
      break;
    case HelpLinkTarget::Ignore: break;
  }
}

QString keyOf(const std::string& helpFile) { return QString::fromStdString(helpFile).toLower(); }

// Cuts at the last dot only: a.b.hlp gives a.b.html, and a name without a dot just gains the
// ending.
std::string pageName(const std::string& helpFile) {
  std::string base = helpFile;
  if (auto dot = base.rfind('.'); dot != std::string::npos) base.resize(dot);
  return base + ".html";
}
}  // namespace

QTextBrowser* helpWindow(const std::string& helpFile) { return windows().value(keyOf(helpFile)).data(); }

HelpLinkTarget helpLinkTarget(const QUrl& link, const std::string& folder) {
  if (!link.isValid()) return HelpLinkTarget::Ignore;
  const QString scheme = link.scheme().toLower();
  if (scheme == "http" || scheme == "https") return link.host().isEmpty() ? HelpLinkTarget::Ignore : HelpLinkTarget::Browser;
  if (scheme != "file" || !link.host().isEmpty() || folder.empty()) return HelpLinkTarget::Ignore;
  // Both sides with their links resolved: a link into the folder that
  // leads elsewhere is elsewhere.
  const QString file = QFileInfo(link.toLocalFile()).canonicalFilePath();
  // canonicalFilePath is empty for a path that does not exist, which the next check turns into
  // Ignore.
  const QString root = QFileInfo(QString::fromStdString(folder)).canonicalFilePath();
  if (file.isEmpty() || root.isEmpty() || !QFileInfo(file).isFile()) return HelpLinkTarget::Ignore;
  // The added slash keeps sibling folders out: with root /opt/hv, the file /opt/hv2/a.html does
  // not match.
  return file.startsWith(QDir(root).absolutePath() + '/') ? HelpLinkTarget::HelpWindow : HelpLinkTarget::Ignore;
}

std::function<void(const QUrl&)> installHelpLinkOpener(std::function<void(const QUrl&)> opener) {
  std::function<void(const QUrl&)> old = std::move(linkOpener());
  linkOpener() = std::move(opener);
  return old;
}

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
    // A name that is not plain and a lookup that throws both leave path empty, so they end in the
    // same message as a missing page.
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
  // This is a reference into the map, with a null entry made for a new key, so assigning w below
  // also records the window.
  QPointer<QTextBrowser>& w = windows()[key];
  if (!w) {
    w = new QTextBrowser;
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->setObjectName("HelpWindow");
    // The window follows its links itself (followLink), never the desktop
    // on the page's say-so.
    w->setOpenLinks(false);
    w->setOpenExternalLinks(false);
    QTextBrowser* browser = w;
    QObject::connect(w, &QTextBrowser::anchorClicked, w, [browser](const QUrl& link) { followLink(*browser, link); });
    w->resize(640, 560);
  }
  w->setSource(QUrl::fromLocalFile(QString::fromStdString(*path)));
  // Anchors belong to the loaded page, so scrolling has to come after setSource.
  if (command == HelpCommand::Context && context > 0) w->scrollToAnchor(QString::number(context));
  if (command == HelpCommand::HelpOnHelp) w->scrollToAnchor("usinghelp");
  w->setWindowTitle(w->documentTitle().isEmpty() ? QString::fromStdString(page) : w->documentTitle());
  w->show();
  w->raise();
  return true;
}

}  // namespace hv
