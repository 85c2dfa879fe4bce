// What the property dialogs' window tests share: a recording chart whose
// vector is a new chart's (read from the settings as a chart reads its
// defaults), scripted colour, font and file dialogs, and the helpers that
// answer the modal notice a "Set as default" button shows.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTimer>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "chart/chart_document.h"
#include "dialogs/ui/common_dialog.h"
#include "platform/message_box.h"
#include "support/null_chart.h"
#include "support/scoped_services.h"

namespace hv {

// A chart that records the calls of the dialogs and keeps the vector they
// hand back.
class RecordingChart : public testing::NullChart {
 public:
  RecordingChart() : ppv(newChartVector()) {}

  PPV GetPPV() override {
    calls.push_back("GetPPV");
    return ppv;
  }
  void PutPPV(const PPV& p) override {
    calls.push_back("PutPPV");
    put.push_back(p);
    for (int k = 18; k <= kPPVCount; ++k) ppv[k] = p[k];
  }
  void LoadOver(LoadRequest&) override { calls.push_back("LoadOver"); }

  // The vector of a chart created now: every settings item as a new chart
  // reads it, and a visible range.
  static PPV newChartVector() {
    ChartDocument doc;
    doc.ppv = PPV(kPPVCount);
    doc.InitChartDefaultProperties();
    doc.ppv[ppv::FirstVisibleBar] = int32_t{1};
    doc.ppv[ppv::LastVisibleBar] = int32_t{100};
    return doc.ppv;
  }

  PPV ppv;
  std::vector<std::string> calls;
  std::vector<PPV> put;
};

class DialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    chart = std::make_shared<RecordingChart>();
    CommonDialogs& d = commonDialogs();
    d.colour = [this](QWidget*, std::optional<Colour> preset) {
      colourPresets.push_back(preset);
      return next(colours);
    };
    d.font = [this](QWidget*, const FontChoice& preset) {
      fontPresets.push_back(preset);
      return next(fonts);
    };
    d.openPicture = [this](QWidget*, const std::string&) { return next(pictures); };
    oldMessages_ = installMessageHandler([this](const MessageRequest& m) {
      messages.push_back(m.title + " " + m.text);
      return MsgResult::Ok;
    });
  }
  void TearDown() override {
    commonDialogs() = standardCommonDialogs();
    installMessageHandler(std::move(oldMessages_));
  }

  template <typename T>
  static std::optional<T> next(std::deque<std::optional<T>>& answers) {
    if (answers.empty()) return std::nullopt;  // cancelled
    std::optional<T> a = answers.front();
    answers.pop_front();
    return a;
  }

  // Clicks a "Set as default" button and closes the modal notice it shows;
  // true when the notice came.
  static bool setAsDefault(QPushButton* button) {
    auto shown = std::make_shared<bool>(false);
    QTimer::singleShot(0, [shown] {
      if (QWidget* w = QApplication::activeModalWidget(); w && w->objectName() == "Confirmation") {
        *shown = true;
        w->close();
      }
    });
    button->click();
    return *shown;
  }

  test::ScopedSettings store;
  test::ReportCapture reports;
  std::shared_ptr<RecordingChart> chart;
  std::deque<std::optional<Colour>> colours;
  std::deque<std::optional<FontChoice>> fonts;
  std::deque<std::optional<std::string>> pictures;
  std::vector<std::optional<Colour>> colourPresets;
  std::vector<FontChoice> fontPresets;
  std::vector<std::string> messages;

 private:
  MessageHandler oldMessages_;
};

}  // namespace hv
