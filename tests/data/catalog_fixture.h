// Folders of product files for the catalog tests and benchmarks, built from
// the documented layouts, and the surroundings a listing runs in (status
// bar, progress bar, message boxes, error reports, settings, the date-range
// flag and the ASCII definitions), put back afterwards.
#pragma once

#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "base/dates.h"
#include "data/directory_table.h"
#include "data/folder_catalog.h"
#include "platform/message_box.h"
#include "readers/ascii_definitions.h"
#include "readers/fixture_writer.h"
#include "readers/load_host.h"
#include "support/scoped_services.h"

namespace hv::test {

// A single in Microsoft Binary Format (exponent byte last, bias 129).
inline std::string mbf(float v) {
  if (v == 0.0f) return std::string(4, '\0');
  uint32_t u;
  std::memcpy(&u, &v, 4);
  const uint32_t exponent = ((u >> 23) & 0xFF) + 2;
  std::string b(4, '\0');
  b[0] = static_cast<char>(u & 0xFF);
  b[1] = static_cast<char>((u >> 8) & 0xFF);
  b[2] = static_cast<char>(((u >> 16) & 0x7F) | ((u >> 24) & 0x80));
  b[3] = static_cast<char>(exponent);
  return b;
}

// A text field of width bytes, padded with pad.
inline std::string field(std::string_view text, size_t width, char pad = ' ') {
  std::string s(text.substr(0, width));
  s.resize(width, pad);
  return s;
}

// ---- CSI ------------------------------------------------------------------
struct CsiEntry {
  std::string name = "IBM";
  char type = 'S';
  std::string expiry1 = "  ", expiry2 = "  ";
  std::string unit = " 2";
  std::string shortSymbol = "IB";
  char selector = ' ';
  std::string longSymbol = "IBM";
  char status = '0';
  int entryCode = 1;
};
inline std::string csiEntry(const CsiEntry& e) {
  std::string s = field(std::to_string(e.entryCode), 4) + field(e.name, 20) + e.type + field(e.expiry1, 2) +
                  field(e.expiry2, 2) + field(e.unit, 2) + std::string(5, ' ') + field(e.shortSymbol, 2) + e.selector +
                  ' ' + std::string(5, ' ') + field(e.longSymbol, 6) + e.status + std::string(12, ' ');
  return s;
}
// A data file whose bars carry these YYMMDD date numbers (RecordLimit = bars
// + 1).
inline std::string csiData(const std::vector<float>& dates) {
  std::string s = std::string(4, '\0') + mbf(static_cast<float>(dates.size() + 1)) + std::string(24, '\0');
  for (float d : dates) s += mbf(d) + std::string(28, '\0');
  return s;
}

// ---- TeleChart 2000 ------------------------------------------------------
// A ".NDX" file: description, 6 fields a record, bars with these dates.
inline std::string ndxFile(std::string_view description, const std::vector<float>& dates) {
  std::string s = field(description, 22, '\0');
  s += std::string(4, '\0');
  s += static_cast<char>(6);
  s += std::string(21, '\0');
  for (float d : dates) s += mbf(d) + mbf(10.0f) + mbf(9.0f) + mbf(9.5f) + mbf(1000.0f) + mbf(9.2f);
  return s;
}

// ---- AIQ -------------------------------------------------------------------
inline std::string aiqRecord(std::string_view symbol, std::string_view name, std::string_view sign = "",
                             int16_t firstDay = 0, int16_t lastDay = 0) {
  ByteWriter w;
  w.raw(field(symbol, 8, '\0')).raw(field(name, 35, '\0')).raw("FD").zeros(11).raw(field(sign, 8, '\0'));
  w.zeros(3).raw("ZAIQZ").i16(firstDay).i16(lastDay).zeros(52);
  return w.bytes();
}

// ---- KR, TechTools, ITS, Telescan -------------------------------------------
// KR records (26 bytes) with these day numbers.
inline std::string krFile(const std::vector<int16_t>& days) {
  ByteWriter w;
  for (int16_t d : days) w.i16(d).zeros(24);
  return w.bytes();
}
// A TechTools file: header and bars with these day numbers.
inline std::string ttFile(const std::vector<uint16_t>& days) {
  ByteWriter w;
  w.i16(2).zeros(14);
  for (uint16_t d : days) w.i16(static_cast<int16_t>(d)).zeros(14);
  return w.bytes();
}
// An ITS file of the given length whose header holds the two day fields.
inline std::string itsFile(float firstDay, int16_t lastDay, size_t length) {
  ByteWriter w;
  w.i16(lastDay).zeros(8).f32(firstDay).zeros(8);
  w.zeros(length - w.size());
  return w.bytes();
}
// A Telescan report naming the security, with table rows of these dates
// ("mm/dd/yy").
inline std::string telescanFile(std::string_view name, std::string_view symbol, const std::vector<std::string>& dates,
                                size_t opening = 5000) {
  std::string s(opening, '.');
  s += "\r\nResult Data\r\n";
  // The name starts 15 characters after the first "A" that follows.
  s += "A" + std::string(14, ' ') + std::string(name) + " - " + std::string(symbol) + " - NYSE\r\n\r\n";
  s += "DATE          OPEN      HIGH       LOW     CLOSE         VOLUME\r\n";
  s += std::string(63, '-') + "\r\n";
  for (const std::string& d : dates)
    s += d + "      12.500    13.000    12.250    12.750         12,345\r\n";
  return s;
}

// ---- the surroundings ------------------------------------------------------

class RecordingCatalogLoadHost : public LoadHost {
 public:
  void setProgressMax(float max) override {
    LoadHost::setProgressMax(max);
    maxima.push_back(max);
  }
  void setProgressValue(float value) override {
    LoadHost::setProgressValue(value);
    values.push_back(value);
  }
  void setStatusText(int panel, const std::string& text) override { status.push_back({panel, text}); }
  std::vector<std::pair<int, std::string>> status;
  std::vector<float> maxima, values;
};

class RecordingCatalogHost : public CatalogHost {
 public:
  void restoreNormalPointer() override { calls.push_back("pointer"); }
  void chooseOmegaVersion() override {
    calls.push_back("choose");
    if (choice) ODMVersion() = choice;
  }
  std::vector<std::string> calls;
  int16_t choice = 0;
};

class CatalogTest : public ::testing::Test {
 protected:
  CatalogTest() {
    auto h = std::make_unique<RecordingCatalogLoadHost>();
    host = h.get();
    oldHost_ = installLoadHost(std::move(h));
    auto c = std::make_unique<RecordingCatalogHost>();
    catalog = c.get();
    oldCatalog_ = installCatalogHost(std::move(c));
    oldHandler_ = installMessageHandler([this](const MessageRequest& m) {
      messages.push_back(m);
      return MsgResult::Ok;
    });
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
    fd_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ::inotify_add_watch(fd_, folder.c_str(), IN_OPEN);
  }
  ~OpenWatch() { ::close(fd_); }
  OpenWatch(const OpenWatch&) = delete;
  OpenWatch& operator=(const OpenWatch&) = delete;
  std::set<std::string> opened() {
    std::set<std::string> names;
    alignas(inotify_event) char buf[65536];
    ssize_t n;
    while ((n = ::read(fd_, buf, sizeof buf)) > 0) {
      for (char* p = buf; p < buf + n;) {
        const auto* e = reinterpret_cast<const inotify_event*>(p);
        if (e->len > 0 && !(e->mask & IN_ISDIR)) names.insert(e->name);
        p += sizeof(inotify_event) + e->len;
      }
    }
    return names;
  }

 private:
  int fd_;
};

}  // namespace hv::test
