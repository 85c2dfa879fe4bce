// Halvane: technical analysis of securities prices.
//
// The program starts with its splash window, whose load runs the start-up:
// the frame Main comes up (or a second instance ends here), the real-time
// features and outside links start, the first-run question is asked once,
// the tip of the day and the Open dialog follow. The program then runs on
// events until the frame's shut-down ends it.
#include <QSessionManager>

#include "chart/ui/chart_window.h"
#include "dateaxis/date_strip.h"
#include "frame/frame_painters.h"
#include "opendialog/open_dialog_state.h"
#include "opendialog/ui/load_window.h"
#include "paint/pane_painter.h"
#include "platform/qt/hv_application.h"
#include "platform/memory_policy.h"
#include "platform/qt/qt_platform.h"
#include "shell/shell_services.h"
#include "shell/startup.h"
#include "shell/ui/frame_links.h"
#include "shell/ui/main_window.h"
#include "shell/ui/splash_window.h"
#include "shell/ui/startup_host.h"
#include "shell/ui/termination_signals.h"
#include "shell/ui/z_error.h"
#include "signals/signal_engine.h"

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
  // Every chart the load flow creates is a Chart child of the frame.
  hv::installChartWindowFactory([&frame] { return frame.mdiArea(); });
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

  hv::QtStartupHost host(splash, frame);
  hv::StartupSequence startup(host);
  if (!startup.Form_Load() || frame.programEnded()) return 0;
  return app.exec();
}
