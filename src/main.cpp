// Halvane: technical analysis of securities prices.
//
// The program starts with its splash window, whose load runs the start-up:
// the frame Main comes up (or a second instance ends here), the real-time
// features and outside links start, the first-run question is asked once,
// the tip of the day and the Open dialog follow. The program then runs on
// events until the frame's shut-down ends it.
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QSessionManager>
#include <QTextEdit>

#include "base/text.h"
#include "chart/ui/chart_command_hooks.h"
#include "chart/ui/chart_window.h"
#include "chart/ui/side_window_hooks.h"
#include "chart/ui/status_panel_hooks.h"
#include "dateaxis/date_strip.h"
#include "dialogs/ui/chart_properties_dialog.h"
#include "dialogs/ui/indicator_properties_dialog.h"
#include "frame/frame_painters.h"
#include "interaction/ui/chart_interaction.h"
#include "opendialog/ascii_definition_editor.h"
#include "opendialog/open_dialog_state.h"
#include "opendialog/ui/ascii_definitions_dialog.h"
#include "opendialog/ui/load_window.h"
#include "opendialog/ui/next_favorite_window.h"
#include "paint/pane_painter.h"
#include "platform/settings_store.h"
#include "platform/qt/confirmation.h"
#include "platform/qt/hv_application.h"
#include "platform/memory_policy.h"
#include "platform/qt/surface_widget.h"
#include "platform/printer.h"
#include "platform/qt/qt_platform.h"
#include "platform/qt/qt_printer.h"
#include "print/ui/chart_print_command.h"
#include "shell/frame_commands.h"
#include "shell/globals.h"
#include "shell/settings_helpers.h"
#include "shell/shell_services.h"
#include "shell/startup.h"
#include "shell/toolbar.h"
#include "shell/update_check.h"
#include "shell/ui/frame_links.h"
#include "shell/ui/main_window.h"
#include "shell/ui/small_dialogs.h"
#include "shell/ui/splash_window.h"
#include "shell/ui/startup_host.h"
#include "shell/ui/termination_signals.h"
#include "shell/ui/z_error.h"
#include "signals/signal_engine.h"
#include "signals/ui/broker_window.h"
#include "signals/ui/data_window.h"
#include "signals/ui/side_windows_link.h"

namespace {

// The broker window as the toolbar's command closes it.
class BrokerWindowPlacement : public hv::BrokerWindowHandle {
 public:
  float left() const override { return window() ? window()->leftTwips() : 0; }
  float top() const override { return window() ? window()->topTwips() : 0; }
  float width() const override { return window() ? window()->widthTwips() : 0; }
  float height() const override { return window() ? window()->heightTwips() : 0; }
  void close() override { hv::unloadBrokerWindow(); }

 private:
  static hv::BrokerWindow* window() { return hv::BrokerWindow::loaded(); }
};

// The data window and the broker window: the charts reach them, and they
// reach the frame's toolbar, flags and printer, through these hooks.
void installSideWindows(hv::MainWindow& frame) {
  static BrokerWindowPlacement placement;
  hv::setBrokerWindow(&placement);

  hv::SideWindowHooks& chart = hv::sideWindowHooks();
  chart.dataWindowShown = [] { return hv::DataWindowShown; };
  chart.brokerWindowShown = [] { return hv::BrokerWindowShown; };
  chart.initDataWindow = [] { hv::Launch_InitDataWindow(); };
  chart.initBrokerWindow = [] { hv::Launch_InitBrokerWindow(); };
  chart.updateDataWindow = [](const hv::ChartDocument& doc, const hv::DataWindowPoint& point) {
    if (hv::DataWindow* w = hv::DataWindow::loaded()) w->Sys_OV_UpdateDataWindow(doc, point);
  };
  chart.focusBrokerWindow = [] {
    if (!hv::BrokerWindowShown) return;
    if (hv::BrokerWindow* w = hv::BrokerWindow::loaded(); w && w->isVisible()) {
      w->activateWindow();
      w->setFocus();
    }
  };
  chart.showBrokerText = [](const hv::BrokerText& summary) {
    hv::BrokerWindow& w = hv::BrokerWindow::instance();
    w.setWindowTitle(QString::fromStdString(summary.caption));
    w.sys_OV_PlaceFormatBrokerWindowText(summary.text, {summary.longEntryColour, summary.longExitColour,
                                                        summary.shortEntryColour, summary.shortExitColour});
  };

  hv::SideWindowsLink& link = hv::sideWindowsLink();
  link.frame = [&frame]() -> QWidget* { return &frame; };
  link.brokerWindowShown = [] { return hv::BrokerWindowShown; };
  link.setBrokerWindowShown = [](bool on) { hv::BrokerWindowShown = on; };
  link.dataWindowShown = [] { return hv::DataWindowShown; };
  link.closedByUser = [](int button) {
    hv::toolbarbuttons_Click(button);
    hv::ActiveToolbarButton = button;
    hv::ClearButtonBorder();
  };
  link.programVersion = [] { return std::string(hv::kProgramVersion); };
  hv::shellServices().unloadDataWindow = [] {
    if (hv::DataWindow* w = hv::DataWindow::loaded()) w->close();
  };
}

// The property dialogs, modal over the frame on the chart whose command
// opened them.
void installPropertyDialogs(hv::MainWindow& frame) {
  // The chart properties' samples read the price pane's back colour.
  auto paneColour = [](hv::Chart& chart) {
    QPointer<hv::Chart> c(&chart);
    return [c]() -> hv::Colour { return c ? c->innerWindow(1)->surface().BackColor() : 0xFFFFFF; };
  };
  hv::ChartCommandHooks& hooks = hv::chartCommandHooks();
  hooks.openIndicatorPropertiesOnTab = [&frame](hv::Chart& chart, int tab) {
    hv::showIndicatorProperties(&frame, chart.chartApi(), tab);
  };
  hooks.openChartPropertiesOnTab = [&frame, paneColour](hv::Chart& chart, int tab) {
    hv::showChartProperties(&frame, chart.chartApi(), paneColour(chart), tab);
  };
  // Without a tab chosen: the indicator dialog shows the balance lines, the
  // chart dialog the tab it stored.
  hooks.openIndicatorProperties = [](hv::Chart& chart) {
    hv::chartCommandHooks().openIndicatorPropertiesOnTab(chart, -1);
  };
  hooks.openChartProperties = [](hv::Chart& chart) { hv::chartCommandHooks().openChartPropertiesOnTab(chart, -1); };
}

// The one current printer, and the chart's two print commands on it.
void installPrinting(hv::MainWindow& frame) {
  static hv::QtCurrentPrinter printer;
  hv::installCurrentPrinter(&printer);
  hv::loadColorPrinting();
  hv::PageFooterNotice notice;
  notice.version = std::string(" v") + hv::kProgramVersion + " ";
  hv::chartCommandHooks().print = [notice](hv::Chart& chart) { return hv::printChart(chart, notice); };
  hv::chartCommandHooks().printWithSetup = [&frame, notice](hv::Chart& chart) {
    return hv::printChartWithSetup(chart, &frame, notice);
  };
}

// The frame's commands that the charts' menus call.
void installChartFrameCommands(hv::MainWindow& frame) {
  hv::ChartCommandHooks& hooks = hv::chartCommandHooks();
  hooks.openOpenDialog = [&frame] { frame.MMnuOpenEOD_Click(); };
  hooks.exitProgram = [&frame] { frame.MnuExit_Click(); };
  hooks.setY2k = [&frame] { frame.MMnuy2k_Click(); };
  hooks.showTips = [&frame] { frame.MMnuShowTips_Click(); };
  hooks.resetAll = [&frame] { frame.MMnuResettAll_Click(); };
  hooks.showContents = [&frame] { frame.MMnuContents_Click(); };
  hooks.showAbout = [&frame] { frame.MMnuAbout_Click(); };
  hooks.pressToolbarButton = [](int index) { hv::pressToolbarButton(index); };
  hooks.arrangeWindows = [&frame](int mode) { frame.arrangeChildren(mode); };
  hooks.tourParts = [&frame] {
    std::vector<hv::ChartCommandHooks::TourPart> parts;
    for (const auto& [caption, visible] : frame.tourPartItems()) parts.push_back({caption.toStdString(), visible});
    return parts;
  };
  hooks.openTourPart = [&frame](int index) { frame.MmnuGTPart_Click(index); };
  hooks.closeTour = [&frame] { frame.MmnuGtClose_Click(); };
  // The Open dialog and the favourites folder dialogs place themselves by
  // the tour.
  hv::GuidedTourActiveReading = [] { return hv::GuidedTourActive; };
}

}  // namespace

int main(int argc, char** argv) {
  hv::keepFreedMemoryForReuse();
  hv::HvApplication app(argc, argv);
  QCoreApplication::setOrganizationName("Kestrova");
  QCoreApplication::setApplicationName("Halvane");
  hv::installQtPlatform(app);
  hv::installZErrorDialog();
  hv::chartPainters().DrawDates = hv::DrawDates;
  hv::installSignalEngine(hv::Sys_OV_CalcTrades);
  hv::chartPainters().DrawChartWindows = hv::DrawChartWindows;
  hv::chartPainters().DrawRadar = hv::DrawRadar;
  hv::chartPainters().DrawRadarBox = hv::drawRadarBox;
  hv::chartPainters().DrawRadarFrame = hv::drawRadarFrame;
  hv::chartPainters().DrawBorders = hv::DrawChart3DBoarders;

  // Closing the last visible window must not end the program behind the
  // shut-down's back: only the frame's unload ends it.
  app.setQuitOnLastWindowClosed(false);

  hv::MainWindow frame;
  hv::installFrameLinks(frame);
  installSideWindows(frame);
  installPropertyDialogs(frame);
  installPrinting(frame);
  installChartFrameCommands(frame);
  // The charts' status read-outs go to the frame's status bar.
  hv::statusPanelHooks().panelText = [&frame](int panel) { return frame.statusPanelText(panel).toStdString(); };
  hv::statusPanelHooks().setPanelText = [&frame](int panel, const std::string& text) {
    frame.setStatusPanelText(panel, QString::fromStdString(text));
  };
  hv::statusPanelHooks().crossHairMode = [] { return hv::CrossHairMode; };
  hv::statusPanelHooks().zoomBoxMode = [] { return hv::ZoomBoxMode; };
  hv::statusPanelHooks().clearFrameButtonBorder = [] { hv::ClearButtonBorder(); };
  hv::statusPanelHooks().showConfirmation = [&frame] { hv::showConfirmationModeless(&frame); };
  // Every chart the load flow creates is a Chart child of the frame, with
  // its mouse, keys and pop-up menus.
  hv::installChartWindowFactory([&frame] { return frame.mdiArea(); });
  hv::installChartAttachment(hv::attachChartInteraction);
  hv::SplashWindow splash;
  // The session ending closes the frame without the closing window.
  QObject::connect(&app, &QGuiApplication::commitDataRequest, &frame,
                   [&frame](QSessionManager&) { frame.setSystemClosing(); });
  hv::closeFrameOnTerminationSignals(frame);
  // File > Open, the toolbar's Open button and the end of the start-up: the
  // Open dialog on the folder listing, the frame disabled until it unloads.
  hv::shellServices().openOpenDialog = [&frame] {
    hv::LoadWindowState = 0;
    frame.setEnabled(false);
    hv::showOpenDialog(&frame);
  };
  // The Open dialog's "Define ASCII file format": the definitions dialog,
  // asking for a new extension with InputForm.
  hv::installASCIIDefinitionEditor(
      [](QWidget* owner) { hv::showASCIIDefinitionsDialog(owner, hv::showInputForm); });
  // Deleting definitions renumbers the open ASCII charts' definitions too.
  hv::installOpenChartItems([&frame](const std::function<void(hv::PPV&)>& each) {
    for (QMdiSubWindow* sub : frame.mdiArea()->subWindowList())
      if (auto* chart = qobject_cast<hv::Chart*>(sub->widget())) each(chart->document().ppv);
  });

  // The TeleChart 2000 v4 component is not on this system: its start
  // reports it as not installed.
  hv::shellServices().startTC2000Object = [](int32_t&, int32_t&) { return hv::StartTC2000Object(); };
  // The chart's favourites window, over the frame; after it loaded an entry
  // the broker window (when shown) waits for the new chart's summary.
  hv::installNextFavoriteWindow([&frame](hv::Chart& chart, int step) { hv::showNextFavorite(&frame, &chart, step); });
  hv::installAfterNextFavoriteLoad([] {
    if (!hv::BrokerWindowShown) return;
    if (hv::BrokerWindow* broker = hv::BrokerWindow::loaded()) {
      broker->setWindowTitle("Kestrova Signal Summary");
      broker->BrokerText()->clear();
    }
  });

  hv::QtStartupHost host(splash, frame);
  hv::StartupSequence startup(host);
  if (!startup.Form_Load() || frame.programEnded()) return 0;
  return app.exec();
}
