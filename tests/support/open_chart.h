// Opening chart windows as the Open dialog's load flow does, for the tests
// that drive real charts.
#pragma once

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <functional>
#include <string>

#include "base/load_request.h"
#include "chart/ui/chart_window.h"
#include "data/create_chart.h"
#include "data/load_dispatcher.h"
#include "data/select_data.h"

namespace hv::testing {

// Runs the event loop (deferred deletions included) until done() holds or
// the time runs out; answers whether it holds.
inline bool pumpUntil(const std::function<bool()>& done, int ms = 5000) {
  QElapsedTimer t;
  t.start();
  while (!done() && t.elapsed() < ms) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QThread::msleep(1);
  }
  return done();
}

// The newest chart window that is still open, or null.
inline Chart* newestChart() {
  Chart* found = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* c = qobject_cast<Chart*>(w); c && !c->isClosed()) found = c;
  return found;
}

// A request for the daily KR file `file` of `folder`; `shownFirst` bars are
// shown first (0: as the settings say).
inline LoadRequest dailyKrRequest(const std::string& folder, const std::string& file, int shownFirst = 0,
                                  const std::string& name = "ACME") {
  LoadRequest r = makeLoadRequest();
  r[lr::DataSource] = Variant("KR");
  r[lr::SecurityName] = Variant(name);
  r[lr::Symbol] = Variant("ACME");
  r[lr::Folder] = Variant(folder);
  r[lr::FileName] = Variant(file);
  r[lr::BarsToLoad] = Variant(int32_t{0});
  r[lr::Period] = Variant("d");
  r[lr::PeriodsPerBar] = Variant(int32_t{1});
  r[lr::BarsShownFirst] = Variant(int32_t{shownFirst});
  return r;
}

// Loads the request's file, selects its bars and creates its chart, as the
// Open dialog does; answers the newest open chart window.
inline Chart* openChart(LoadRequest r) {
  PriceSeries s;
  LoadFile(r, s, false);
  SelectData(r, s);
  CreateNewChart(r, s, 0);
  return newestChart();
}

}  // namespace hv::testing
