// A stand-in for the Omega DataManager 4.0 companion: a small shell script
// written into a temporary program folder as "Vandrel.exe". It records the
// arguments it was started with (one a line, in "args.txt") and then runs
// the body the test gives it, which writes "Vandrel.ini" and the output
// files as the companion would. Also points the program folder at the
// temporary folder, shortens the waits and records the message boxes.
#pragma once

#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/message_box.h"
#include "platform/program_folder.h"
#include "readers/fixture_writer.h"
#include "readers/vandrel_companion.h"

namespace hv::test {

class FakeCompanion {
 public:
  FakeCompanion() {
    oldFolder_ = programFolder();
    setProgramFolder(dir.path());
    oldTimings_ = companionTimings();
    companionTimings().startWait = std::chrono::milliseconds(3000);
    companionTimings().entriesWait = std::chrono::milliseconds(3000);
    companionTimings().followLimit = std::chrono::milliseconds(3000);
    oldHandler_ = installMessageHandler([this](const MessageRequest& m) {
      messages.push_back(m.title + "|" + m.text);
      return MsgResult::Ok;
    });
  }
  ~FakeCompanion() {
    installMessageHandler(std::move(oldHandler_));
    companionTimings() = oldTimings_;
    setProgramFolder(oldFolder_);
  }
  FakeCompanion(const FakeCompanion&) = delete;
  FakeCompanion& operator=(const FakeCompanion&) = delete;

  // Writes the companion with this shell body (run in its working folder).
  void install(const std::string& body) const {
    const std::string path = dir.path() + "Vandrel.exe";
    std::ofstream(path) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > args.txt\n" << body << "\n";
    ::chmod(path.c_str(), 0755);
  }
  // A body that writes the output file, then the INI file with these lines.
  static std::string writes(const std::string& outputName, const std::string& output, const std::string& ini) {
    return "printf '" + output + "' > '" + outputName + "'\nprintf '" + ini + "' > Vandrel.ini";
  }

  // The arguments of the last start.
  std::vector<std::string> arguments() const {
    std::ifstream in(dir.path() + "args.txt");
    std::vector<std::string> out;
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
  }
  std::string ini() const {
    std::ifstream in(dir.path() + "Vandrel.ini");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  TempFolder dir;
  std::vector<std::string> messages;  // "title|text"

 private:
  std::string oldFolder_;
  CompanionTimings oldTimings_;
  MessageHandler oldHandler_;
};

}  // namespace hv::test
