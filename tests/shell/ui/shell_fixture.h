// A clean shell for each test: a temporary program folder, settings in
// memory, a recording error reporter, scripted message boxes, no shell
// services installed and no shut-down under way.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "chart/chart_document.h"
#include "platform/error_reporter.h"
#include "platform/message_box.h"
#include "platform/program_folder.h"
#include "platform/settings_store.h"
#include "shell/globals.h"
#include "shell/shell_services.h"
#include "shell/shutdown.h"
#include "shell/ui/instance_lock.h"

namespace hv {

class ShellTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    setProgramFolder(dir.path().toStdString());
    installSettingsStore(std::make_unique<MemorySettingsStore>());
    auto rec = std::make_unique<RecordingErrorReporter>();
    reporter = rec.get();
    installErrorReporter(std::move(rec));
    installMessageHandler([this](const MessageRequest& r) {
      messages.push_back(r);
      if (answers.empty()) return r.buttons == MsgButtons::YesNo ? MsgResult::No : MsgResult::Ok;
      MsgResult a = answers.front();
      answers.pop_front();
      return a;
    });
    shellServices() = {};
    resetShutdownForTests();
    CrossHairMode = ZoomBoxMode = CollectorLinked = RealTimeEnabled = false;
    setInstanceLockPath(dir.filePath("halvane.lock"));
  }

  void TearDown() override {
    releaseInstanceLock();
    installMessageHandler({});
    shellServices() = {};
    // Windows a test left behind go before the next test.
    for (QWidget* w : QApplication::topLevelWidgets()) w->deleteLater();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  std::string file(const char* name) const { return dir.filePath(name).toStdString(); }

  // Runs action on the modal window that the next exec() opens.
  static void onNextModal(std::function<void(QWidget*)> action) {
    QTimer::singleShot(0, [action] {
      QWidget* w = QApplication::activeModalWidget();
      ASSERT_NE(w, nullptr) << "no modal window is open";
      action(w);
    });
  }

  // The error reports shown, as "trace name: number".
  std::vector<std::string> reports() const {
    std::vector<std::string> out;
    for (const auto& e : reporter->entries) {
      if (e.kind != "dialog") continue;
      // The trace name is the line between the version line and "Error:".
      const size_t errorAt = e.text.find("\r\nError: ");
      const size_t traceAt = e.text.rfind("\r\n", errorAt - 1) + 2;
      const size_t numberEnd = e.text.find(' ', errorAt + 9);
      out.push_back(e.text.substr(traceAt, errorAt - traceAt) + ": " + e.text.substr(errorAt + 9, numberEnd - errorAt - 9));
    }
    return out;
  }

  QTemporaryDir dir;
  RecordingErrorReporter* reporter = nullptr;
  std::vector<MessageRequest> messages;
  std::deque<MsgResult> answers;
};

}  // namespace hv
