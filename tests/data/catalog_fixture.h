// The surroundings a listing runs in for the catalog tests (status bar,
// progress bar, message boxes, error reports, settings, the date-range flag,
// the Omega version question and the ASCII definitions), put back
// afterwards, and a watch on the files a listing opens.
#pragma once

#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "base/dates.h"
#include "catalog_files.h"
#include "data/directory_table.h"
#include "data/folder_catalog.h"
#include "platform/message_box.h"
#include "readers/ascii_definitions.h"
#include "readers/load_host.h"
#include "readers/reader_harness.h"
#include "support/scoped_services.h"

namespace hv::test {

// ---- the surroundings ------------------------------------------------------

class RecordingCatalogLoadHost : public RecordingLoadHost {
 public:
  void setStatusText(int panel, const std::string& text) override { status.push_back({panel, text}); }
  std::vector<std::pair<int, std::string>> status;
};

// Logs the calls a listing makes in calls, in the order made, so a test can compare the sequence.
// Frame status texts go to their own list as "panel:text" and leave that sequence undisturbed.
class RecordingCatalogHost : public CatalogHost {
 public:
  void restoreNormalPointer() override { calls.push_back("pointer"); }
  void chooseOmegaVersion() override {
    calls.push_back("choose");
    // A choice of 0 answers nothing: the question is logged and ODMVersion() keeps its value, 0
    // after the fixture's constructor.
    if (choice) ODMVersion() = choice;
  }
  void showTC2000v4Selection() override {
    calls.push_back("select");
    if (onSelection) onSelection();
  }
  void setFrameStatusText(int panel, const std::string& text) override {
    frameStatus.push_back(std::to_string(panel) + ":" + text);
  }
  std::vector<std::string> calls;
  int16_t choice = 0;
  std::function<void()> onSelection;
  std::vector<std::string> frameStatus;
};

class CatalogTest : public ::testing::Test {
 protected:
  CatalogTest() {
    auto h = std::make_unique<RecordingCatalogLoadHost>();
    // The raw pointer is taken before the move gives the object away; it stays usable until the
    // destructor installs the old host again.
    host = h.get();
    oldHost_ = installLoadHost(std::move(h));
    auto c = std::make_unique<RecordingCatalogHost>();
    catalog = c.get();
    oldCatalog_ = installCatalogHost(std::move(c));
    oldHandler_ = installMessageHandler([this](const MessageRequest& m) {
      messages.push_back(m);
      return MsgResult::Ok;
    });
    // The definitions are saved before clear() empties the table, so the destructor can put them
    // back.
    oldDefinitions_ = asciiTypeTable().definitions;
    asciiTypeTable().clear();
    oldRetrieve_ = RetrieveDateRange();
    oldODM_ = ODMVersion();
    RetrieveDateRange() = false;
    ODMVersion() = 0;
  }
  ~CatalogTest() override {
    RetrieveDateRange() = oldRetrieve_;
    ODMVersion() = oldODM_;
    asciiTypeTable().definitions = oldDefinitions_;
    // The installed handler captures this and writes to messages, so it has to go before the
    // members are destroyed.
    installMessageHandler(std::move(oldHandler_));
    installCatalogHost(std::move(oldCatalog_));
    installLoadHost(std::move(oldHost_));
  }

  // The texts of one column of rows 1..n.
  static std::vector<std::string> column(const DirectoryTable& t, int c) {
    std::vector<std::string> out;
    for (int r = 1; r <= t.ubound(); ++r) out.push_back(t.at(r, c));
    return out;
  }
  // Row r's columns 1 to 11 joined with "|".
  static std::string row(const DirectoryTable& t, int r) {
    std::string s;
    for (int c = 1; c <= 11; ++c) s += (c > 1 ? "|" : "") + t.at(r, c);
    return s;
  }
  std::vector<std::string> statusTexts(int panel) const {
    std::vector<std::string> out;
    for (const auto& [p, text] : host->status)
      if (p == panel) out.push_back(text);
    return out;
  }
  bool reported(const std::string& trace, int number) const { return reports_.reported(trace, number); }
  size_t reportCount() const { return reports_.dialogs().size(); }

  TempFolder dir;
  RecordingCatalogLoadHost* host;
  RecordingCatalogHost* catalog;
  std::vector<MessageRequest> messages;

 private:
  // Members are built before the constructor's body and destroyed after the destructor's, so
  // settings and report capture are in place throughout both.
  ScopedSettings settings_;
  ReportCapture reports_;
  std::unique_ptr<LoadHost> oldHost_;
  std::unique_ptr<CatalogHost> oldCatalog_;
  MessageHandler oldHandler_;
  std::vector<ASCIIType> oldDefinitions_;
  bool oldRetrieve_ = false;
  int16_t oldODM_ = 0;
};

// The names of the files opened in one folder while it lives (not its
// sub-folders).
class OpenWatch {
 public:
  explicit OpenWatch(const std::string& folder) {
    // Without IN_NONBLOCK the read loop in opened() would wait for the next event once the queue
    // is empty; with it read returns -1 and the loop ends.
    fd_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ::inotify_add_watch(fd_, folder.c_str(), IN_OPEN);
  }
  ~OpenWatch() { ::close(fd_); }
  OpenWatch(const OpenWatch&) = delete;
  OpenWatch& operator=(const OpenWatch&) = delete;
  // Reading takes the events off the queue, so a second call returns only names opened since the
  // first. A file opened twice appears once.
  std::set<std::string> opened() {
    std::set<std::string> names;
    alignas(inotify_event) char buf[65536];
    ssize_t n;
    while ((n = ::read(fd_, buf, sizeof buf)) > 0) {
      for (char* p = buf; p < buf + n;) {
        const auto* e = reinterpret_cast<const inotify_event*>(p);
        // len is 0 when the event concerns the watched folder itself, which then has no name;
        // IN_ISDIR marks sub-folders.
        if (e->len > 0 && !(e->mask & IN_ISDIR)) names.insert(e->name);
        // Events vary in length: len counts the name with its padding of zero bytes, so this step
        // lands on the next header.
        p += sizeof(inotify_event) + e->len;
      }
    }
    return names;
  }

 private:
  int fd_;
};

}  // namespace hv::test
