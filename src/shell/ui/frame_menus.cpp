// The frame's menu commands beyond File, Show Tips and About, its toolbar's
// window side, and the guided tour's windows.
#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QInputDialog>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QTimer>

#include "base/text.h"
#include "data/chart_api.h"
#include "data/ui/ts_option_dialog.h"
#include "platform/error_reporting.h"
#include "platform/message_box.h"
#include "platform/qt/qt_help.h"
#include "shell/ui/version_check.h"
#include "shell/frame_commands.h"
#include "shell/globals.h"
#include "shell/settings_helpers.h"
#include "shell/startup.h"
#include "shell/toolbar.h"
#include "shell/twips.h"
#include "shell/ui/main_window.h"
#include "shell/ui/tool_box.h"

namespace hv {

namespace {

// The window side of the toolbar code. It keeps no pointer to the data window but looks it up by
// object name at each call, so a window closed in the meantime is simply not found.
class FrameToolbarHost : public ToolbarHost {
 public:
  explicit FrameToolbarHost(MainWindow* frame) : frame_(frame) {}

  void drawButtonBorder(int index, ButtonBorder border) override {
    // An index without a button is ignored.
    if (ToolBarButton* b = frame_->toolBox()->button(index)) b->setBorder(border);
  }
  void openOpenDialog() override { frame_->MMnuOpenEOD_Click(); }
  bool dataWindowPlace(float& left, float& top) override {
    QWidget* w = dataWindow();
    if (!w) return false;
    left = static_cast<float>(pixelsToTwips(w->x()));
    top = static_cast<float>(pixelsToTwips(w->y()));
    return true;
  }
  void unloadDataWindow() override {
    if (QWidget* w = dataWindow()) w->close();
  }

 private:
  static QWidget* dataWindow() {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->objectName() == "DataWindow") return w;
    return nullptr;
  }
  MainWindow* frame_;
};

// Reports more than the start-up check does: the user asked, so an unreachable server gets a
// message too. An error whose code has no message text still ends silently.
void runMenuUpdateCheck() {
  const UpdateResult r = runUpdateCheck(versionFileUrl());
  switch (r.outcome) {
    case UpdateOutcome::Available:
      showMessageBox(kUpdateResultsTitle, updateAvailableMessage(r.file), MsgButtons::Ok, MsgIcon::Information);
      break;
    case UpdateOutcome::Unavailable:
      showMessageBox(kUpdateResultsTitle, updateUnavailableMessage(), MsgButtons::Ok, MsgIcon::Information);
      break;
    case UpdateOutcome::Error:
      if (auto text = updateErrorMessage(r.errorCode)) showMessageBox("", *text, MsgButtons::Ok, MsgIcon::Critical);
      break;
  }
}

}  // namespace

// The cast holds because the constructor stores a ToolBox in toolBox_ before anything else uses
// it.
ToolBox* MainWindow::toolBox() const { return static_cast<ToolBox*>(toolBox_); }

// Must run after buildMenus(), since the actions are found by their object names.
void MainWindow::connectFrameMenus() {
  toolbarHost_ = std::make_unique<FrameToolbarHost>(this);
  // The frame owns the host and the global slot only points to it; the frame's destructor empties
  // the slot if it still holds this host.
  setToolbarHost(toolbarHost_.get());

  auto hook = [this](const char* name, void (MainWindow::*slot)()) {
    QAction* a = findChild<QAction*>(name);
    if (!a) return a;
    // addMenuItem() greys an item made without a slot, so connecting it here must also enable it.
    // A name that is not found gives null, which the caller can test.
    a->setEnabled(true);
    connect(a, &QAction::triggered, this, slot);
    return a;
  };
  hook("MMnuy2k", &MainWindow::MMnuy2k_Click);
  hook("MMnuResettAll", &MainWindow::MMnuResettAll_Click);
  hook("MMnuEnableUpdateChecks", &MainWindow::MMnuEnableUpdateChecks_Click);
  hook("MMnuUsingHelp", &MainWindow::MMnuUsingHelp_Click);
  hook("MMnuContents", &MainWindow::MMnuContents_Click);
  hook("MMnuTSLink", &MainWindow::MMnuTSLink_Click);
  hook("mnuCheckForUpdates", &MainWindow::mnuCheckForUpdates_Click);
  hook("MmnuGtClose", &MainWindow::MmnuGtClose_Click);
  if (QAction* a = hook("MMnuTSVersion", &MainWindow::MMnuTSVersion_Click)) {
    // Visibility is decided each time the Tools menu is about to open, so it follows whether a
    // child is active at that moment.
    if (auto* tools = findChild<QMenu*>("MMnuTools"))
      connect(tools, &QMenu::aboutToShow, a, [this, a] { a->setVisible(activeChild() != nullptr); });
  }
  // The part number is captured by value, so MmnuGTPart3 passes 3. These actions were added
  // without addMenuItem() and are enabled already.
  for (int i = 1; i <= 8; ++i)
    if (QAction* a = findChild<QAction*>(QString("MmnuGTPart%1").arg(i)))
      connect(a, &QAction::triggered, this, [this, i] { MmnuGTPart_Click(i); });
}

void MainWindow::MMnuTSVersion_Click() { showTSOption(this); }

namespace {
// The prompt's width, about an ordinary input box's.
constexpr int kY2kPromptWidthTwips = 4200;
}  // namespace

void MainWindow::MMnuy2k_Click() {
  QInputDialog box(this);
  box.setObjectName("Y2kInputBox");
  box.setWindowTitle(kY2kTitle);
  box.setLabelText(QString::fromStdString(y2kPrompt()).replace("\r\n", "\n"));
  // The prompt's paragraphs wrap in a box of an input box's usual width.
  if (auto* prompt = box.findChild<QLabel*>()) {
    prompt->setWordWrap(true);
    prompt->setMinimumWidth(twipsToPixels(kY2kPromptWidthTwips));
  }
  box.setTextValue(QString::number(currentY2kPivot()));
  const bool accepted = box.exec() == QDialog::Accepted;
  // Cancel is passed on as an empty answer, so applyY2kAnswer() runs either way.
  applyY2kAnswer(accepted ? box.textValue().toStdString() : std::string());
}

void MainWindow::MMnuResettAll_Click() {
  if (showMessageBox("Confirm", "Are you sure you wish to reset all values to factory defaults?", MsgButtons::YesNo,
                     MsgIcon::Question) == MsgResult::Yes)
    ResetAllDefaults();
}

void MainWindow::MMnuEnableUpdateChecks_Click() {
  const bool on = toggleUpdateChecks();
  // The saved setting decides the mark, not the toggle Qt already made on the click. setChecked()
  // does not emit triggered, so this handler is not entered again.
  if (QAction* a = findChild<QAction*>("MMnuEnableUpdateChecks")) a->setChecked(on);
}

void MainWindow::MMnuUsingHelp_Click() { showHelp("hvhelp.hlp", HelpCommand::HelpOnHelp); }
void MainWindow::MMnuContents_Click() { showHelp("hvhelp.hlp", HelpCommand::Contents); }
void MainWindow::MMnuTSLink_Click() { showHelp("zrtslink.hlp", HelpCommand::Contents); }

void MainWindow::mnuCheckForUpdates_Click() { runMenuUpdateCheck(); }

void MainWindow::MmnuGTPart_Click(int index) {
  guarded("Mainform: menuGTPart", [&] {
    // Holding the shared pointer keeps the chart object alive while the call below closes the
    // chart windows.
    auto chart = activeChart();
    if (!chart) throw std::runtime_error("no active chart");
    // Checked before anything is changed, so a busy chart leaves windows and settings as they are.
    if (chart->ChartBusy()) return;
    chart->MnuCloseAll_Click();
    // The frame must leave the maximised or minimised state before it can take the geometry set
    // below.
    if (windowState() != Qt::WindowNoState) setWindowState(Qt::WindowNoState);
    beginTourPart(index);
    if (QScreen* screen = this->screen()) {
      const QRect s = screen->availableGeometry();
      // Takes 6900/9600 of the screen's width and its full height: a 1920 pixel screen gives 1380,
      // leaving 540 free on the right. Multiplying first matters, as 6900 / 9600 alone is 0 in
      // integers.
      setGeometry(s.x(), s.y(), s.width() * 6900 / 9600, s.height());
    }
    const HelpTopic topic = tourPartTopic(index);
    // Part 3 alone runs maximised. Coming after setGeometry(), this leaves the narrower size as
    // the one to restore to.
    if (index == 3) setWindowState(Qt::WindowMaximized);
    showHelp(topic.file, HelpCommand::Context, topic.context);
  });
}

void MainWindow::MmnuGtClose_Click() {
  guarded("Mainform: MmnuGTClose_Click", [&] {
    // Shut-down calls this too, through the closeGuidedTour hook, so it must do nothing when no
    // tour is running.
    if (!GuidedTourActive) return;
    showHelp("hvgt.hlp", HelpCommand::Close);
    endTourSettings();
    showHelp("hvgt2.hlp", HelpCommand::Close);
    setWindowState(Qt::WindowMaximized);
  });
}

void MainWindow::showCollectorMark() {
  setStatusPanelText(7, "Q");
  // The mark stays for 700 ms. Tying the timer to the frame drops the call if the frame is
  // destroyed first.
  QTimer::singleShot(700, this, [this] { setStatusPanelText(7, QString()); });
}

}  // namespace hv
