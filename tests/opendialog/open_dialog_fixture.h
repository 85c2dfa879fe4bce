// Test fixture for the Open dialog's core: a temporary program folder, a
// fresh settings store, message boxes and error reports recorded.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/paths.h"
#include "opendialog/security_grid.h"
#include "platform/message_box.h"
#include "platform/program_folder.h"
#include "readers/fixture_writer.h"
#include "support/scoped_services.h"

namespace hv::test {

class OpenDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    oldFolder_ = programFolder();
    setProgramFolder(folder.path());
    oldHandler_ = installMessageHandler([this](const MessageRequest& m) {
      messages.push_back(m);
      return MsgResult::Ok;
    });
  }
  void TearDown() override {
    installMessageHandler(std::move(oldHandler_));
    setProgramFolder(oldFolder_);
  }

  std::string fileText(const std::string& name) const { return readWholeFile(folder.path() + name); }
  std::vector<std::string> titles() const {
    std::vector<std::string> t;
    for (const auto& m : messages) t.push_back(m.title);
    return t;
  }

  TempFolder folder;
  ScopedSettings settings;
  ReportCapture reports;
  std::vector<MessageRequest> messages;

 private:
  std::string oldFolder_;
  MessageHandler oldHandler_;
};

// A grid row with the given name, format, file and mark.
inline GridRow gridRow(const std::string& name, const std::string& format = "KR", const std::string& file = "",
                       const std::string& mark = "0") {
  GridRow r;
  r[gridcol::Security] = name;
  r[gridcol::Symbol] = name;
  r[gridcol::Format] = format;
  r[gridcol::FileName] = file.empty() ? name + ".PRO" : file;
  r[gridcol::FilePath] = "/data/";
  r[gridcol::S] = mark;
  return r;
}

}  // namespace hv::test
