// The chart's menu bar: "&File", "&Edit", "&View", "&Tools", "&Window",
// "&Help" and "&Guided Tour", which the frame shows in place of its own
// menus while the chart is its active child (Chart::menuBarMenus). Every
// item forwards to a command of the chart, of its interaction, of the
// frame (through chartCommandHooks) or of a window it opens; the check
// marks and the window list are refreshed each time a menu opens.
//
// The menus are the chart's children; the commands run while the chart's
// interaction stands (the menu bar is its child).
#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class QAction;
class QMenu;

namespace hv {

class Chart;
class ChartInteraction;

class ChartMenuBar : public QObject {
  Q_OBJECT

 public:
  ChartMenuBar(Chart& chart, ChartInteraction& interaction);
  ~ChartMenuBar() override;

  const QList<QMenu*>& menus() const { return menus_; }
  // The item of that name (and index, for the tour's parts), or nullptr.
  QAction* action(const char* name, int index = -1) const;

  // Refreshes when a menu opens.
  void mnuFile_Click();   // the colour check mark
  void MnuView_Click();   // the window, cross-hair and radar check marks
  void MnuWindow_Click(); // the list of the frame's children

  // File.
  void MnuOpenEOD_Click();
  void mnuClose_Click();
  void MnuCloseAll_Click();
  void mnuPrint_Click();
  // Flips the check mark and stores it as "MainProperties"/"ColorPrinter".
  void mnucolprint_Click();
  void MnuExit_Click();
  // Edit.
  void MnuchartProperties_Click();
  // View.
  void MnuDisplayRadarChart_Click();
  // Help.
  void mnuHelpHelpOn_Click();
  void mnuHelpGT_Click();

 private:
  QMenu* addMenu(const char* name, const char* caption);
  QAction* addItem(QMenu* menu, const char* name, const char* caption, const char* shortcut = nullptr);
  void buildFile();
  void buildEdit();
  void buildView();
  void buildTools();
  void buildWindow();
  void buildHelp();
  void buildGuidedTour();
  // The frame's pointer while a command runs.
  void setFramePointer(bool busy);

  QPointer<Chart> chart_;
  QPointer<ChartInteraction> interaction_;
  QList<QMenu*> menus_;
};

}  // namespace hv
