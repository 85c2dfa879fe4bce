// What makes a chart window a working instrument: the mouse in its panes
// and date strip (zoom box, dragging, cross hairs, read-out, pop-up menus),
// the splitters on its background with their grey line LineX, the clicks of
// the bottom toolbar's buttons, and the chart's keys. The chart factory
// attaches one to every chart (installChartAttachment); it lives as the
// chart's child "ChartInteraction" and works on the chart's view and
// document through the core of src/interaction.
//
// The frame's tools and borders are reached through statusPanelHooks(),
// the data and broker windows through sideWindowHooks() and the property
// dialogs through chartCommandHooks(), which the program fills.
#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <functional>
#include <optional>

#include "interaction/pane_mouse.h"

class QMenu;
class QMouseEvent;
class QWidget;

namespace hv {

class Chart;
class ChartMenuBar;

class ChartInteraction : public QObject {
  Q_OBJECT

 public:
  explicit ChartInteraction(Chart& chart);

  // The bottom buttons' clicks; the menus' zoom commands call BTBar_Click
  // too (zoom in 4, zoom out 3, rescale 1, reset 2, favourites 5).
  void BTArrow_Click(int index);
  void BTBar_Click(int index);
  // Form_KeyDown with a Windows key code and the shift state (0 none, 1
  // Shift, 2 Ctrl, 3 anything else).
  void Form_KeyDown(int keyCode, int shift);

  // The pop-up menus' commands.
  void MnuPUDateList_Click(int index);
  void MnuVertical_Click(int index);
  void MNUPUChartList_Click();
  void MnuOVIndicators_Click();
  void MnuPUOVProperties_Click();
  void MnuMiw_Click();
  void MnuHIW_Click();
  void MnuNormalize_Click();
  void MNUPUSaveLayout_Click();
  // Refreshes the enabled states of MNUPUChart before it opens.
  void MNUPUChart_Click();

  // The per-security settings (pane pop-up and Edit menu) and the export
  // (File menu); chart_commands.cpp.
  void MnuOVSetTickSize_Click();
  void mnuNonDecimal_Click();
  void mnuSetLoadMultiplier_Click();
  void mnuFileExport_Click();

  // The chart's menu bar (chart_menus.h).
  ChartMenuBar* menuBar() const { return menuBar_; }
  QMenu* dateMenu() const { return dateMenu_; }
  QMenu* chartMenu() const { return chartMenu_; }
  QMenu* verticalMenu() const { return verticalMenu_; }
  QWidget* lineX() const { return lineX_; }
  const PaneMouse& paneMouse() const { return mouse_; }
  int lastBTBarButton() const { return LastBTBarButton; }

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  bool paneEvent(int index, QEvent* e);
  bool backgroundEvent(QEvent* e);
  bool buttonEvent(QObject* watched, QEvent* e);
  bool keyEvent(QEvent* e);
  void clearBorders();
  void showPopup(PanePopup popup, QPoint global);
  void buildPopups();
  void refreshDialogItems();
  void openChartProperties(std::optional<int> tab);
  void openIndicatorProperties(std::optional<int> tab);
  // The frame's pointer while a command runs.
  void setFramePointer(bool busy);
  void focusBackground();

  QPointer<Chart> chart_;
  PaneMouse mouse_;
  // The mouse button of the last press on a BTBar button (1 left, 2
  // right, 4 middle; 0 before the first).
  int LastBTBarButton = 0;
  // The bottom button pressed and not yet released.
  QObject* pressedButton_ = nullptr;
  // The background shows the north-south pointer: over a splitter.
  bool overSplitter_ = false;
  bool splitterDrag_ = false;
  float SplitterPressY = 0;
  QWidget* lineX_ = nullptr;
  QMenu* dateMenu_ = nullptr;      // MnuPUDate
  QMenu* chartMenu_ = nullptr;     // MNUPUChart
  QMenu* verticalMenu_ = nullptr;  // MnuPUVertical
  ChartMenuBar* menuBar_ = nullptr;
};

// How the export asks for its file: a save dialog titled "Export Data" with
// the filter "*.csv *.CSV" (which asks itself before replacing the file
// chosen); an empty answer is a cancel. Tests install a scripted one.
using ExportFileChooser = std::function<QString(QWidget* owner)>;
ExportFileChooser installExportFileChooser(ExportFileChooser chooser);

// Attaches the interaction to a chart (the chart factory's attachment).
void attachChartInteraction(Chart& chart);
// The chart's interaction, or nullptr when none is attached.
ChartInteraction* chartInteraction(Chart& chart);

}  // namespace hv
