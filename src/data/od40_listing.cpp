// The Omega DataManager 4.0 listing: the companion program lists the
// folder (switches /m, /d when dates are wanted, /p and the folder as an
// argument of its own), reporting through "General"/"Status" and
// "General"/"MaxEntries" of its INI file, and writes "~MASTER.OMG": one line
// a security, name in characters 1-31, symbol in 32-47, with dates the first
// bar's date in 48-55 and the last bar's in the line's last 8 characters.
#include <algorithm>
#include <string>

#include "base/date_recognition.h"
#include "base/paths.h"
#include "base/runtime_error.h"
#include "base/text.h"
#include "base/variant.h"
#include "data/file_search.h"
#include "data/folder_catalog.h"
#include "data/lister_support.h"
#include "data/listers.h"
#include "data/load_dispatcher.h"
#include "platform/error_reporting.h"
#include "platform/message_box.h"
#include "readers/decoders.h"
#include "readers/load_host.h"
#include "readers/od40_lines.h"
#include "readers/vandrel_companion.h"

namespace hv {

namespace {

constexpr const char* kLoadErrorText =
    "An unexpected value was found when attempting to load directory information in TradeStation version 4 "
    "format. You may wish to select Tradestation version 3 format, and try again. (See the Tools menu.)";

// A date field of the list: day and month as read, the year widened again
// from its last two digits. Error 13 when the text is no date.
std::string listDate(std::string_view text, int32_t pivot) {
  const auto d = recogniseDateParts(trimView(text));
  if (!d) raise(err::TypeMismatch);
  return formatDate(dateSerial(ExpandY2KYear(d->year % 100, pivot), d->month, d->day));
}

void failureMessage(int number) {
  showMessageBox("", std::string(standardErrorText(number)) + " (" + std::to_string(number) + ").");
}

// Reads "~MASTER.OMG" into rows 1..count; on a failure count holds the rows
// read before it.
void readList(const VandrelCompanion& companion, const std::string& folder, DirectoryTable& table,
              int32_t& count, int32_t entries) {
  const auto path = resolveFile(companion.workingFolder(), "~MASTER.OMG");
  if (!path) raise(err::FileNotFound);
  const std::string text = readWholeFile(*path);
  OutputLines lines(text);
  const int32_t pivot = RetrieveDateRange() ? readY2KPivot() : 0;
  // Sized by the lines written when the companion announces more: a bogus
  // count must not ask for gigabytes (the first missing line still fails).
  table.resize(static_cast<int32_t>(std::min<size_t>(countLines(text), static_cast<size_t>(entries < 0 ? 0 : entries))));
  for (int32_t i = 1; i <= entries; ++i) {
    std::string_view line;
    if (!lines.next(line)) raise(err::InputPastEnd);
    const std::string name = cp1252ToUtf8(listing::trimBlanks(midChars(line, 1, 31)));
    table.at(i, dircol::Security) = name.empty() ? "No Name Available" : name;
    table.at(i, dircol::Symbol) = cp1252ToUtf8(listing::trimBlanks(midChars(line, 32, 16)));
    table.at(i, dircol::Format) = "OD40";
    table.at(i, dircol::FilePath) = folder;
    if (RetrieveDateRange()) {
      table.at(i, dircol::StartDate) = listDate(midChars(line, 48, 8), pivot);
      table.at(i, dircol::EndDate) = listDate(rightChars(line, 8), pivot);
    }
    count = i;
    listing::progressValue(i);
  }
}

}  // namespace

bool ExistOD40(std::string& folder) {
  bool found = false;
  guarded("frmLoadWindow: ExistOD40", [&] {
    AddBackslash(folder);
    found = anyFileMatches(folder, "Master.Omg");
  });
  return found;
}

bool ExistOD40(const FolderFiles& files, std::string& folder) {
  bool found = false;
  guarded("frmLoadWindow: ExistOD40", [&] {
    AddBackslash(folder);
    found = files.anyMatches("Master.Omg");
  });
  return found;
}

void GetDirOD40(std::string& folder, DirectoryTable& table, int32_t& count) {
  count = 0;
  int32_t rowsRead = 0;
  bool readingList = false;
  try {
    AddBackslash(folder);
    std::string folderArgument = folder;
    if (folderArgument.size() > 1) folderArgument.pop_back();
    listing::progressValue(0);

    VandrelCompanion companion;
    companion.clear("General", "Status");
    companion.clear("General", "MaxEntries");
    std::vector<std::string> arguments{"/m"};
    if (RetrieveDateRange()) arguments.push_back("/d");
    arguments.push_back("/p");
    arguments.push_back(folderArgument);
    companion.start(arguments);

    const CompanionTimings& t = companionTimings();
    if (!companion.waitUntil(t.startWait, [&] { return !companion.read("General", "Status").empty(); })) {
      showMessageBox("", "Vandrel did not start as expected!", MsgButtons::Ok, MsgIcon::Critical);
      ShowOD40InitFailure();
      return;
    }

    int tries = 0;
    bool finishedWithoutList = false;
    const bool announced = companion.waitUntil(t.entriesWait, [&] {
      if (!companion.read("General", "MaxEntries").empty()) return true;
      ++tries;
      catalogHost().setFrameStatusText(2, std::to_string(tries));
      finishedWithoutList = companionFinished(companion.read("General", "Status"));
      return finishedWithoutList;
    });
    if (finishedWithoutList) {
      listing::fail(table, count, 0, folder, false);
      return;
    }
    if (!announced) {
      catalogHost().setFrameStatusText(2, "");
      ShowOD40InitFailure();
      return;
    }

    const double entries = val(companion.read("General", "MaxEntries"));
    listing::progressMax(entries);

    // A stop the user asks for while we wait; a flag left over from an
    // earlier load is not one.
    const bool abortAtStart = AbortLoading();
    int misses = 0;
    const bool finished = companion.waitUntil(
        companion.followLimit(),
        [&] {
          const std::string status = companion.read("General", "Status");
          if (companionFinished(status)) return true;
          try {
            listing::progressValue(val(status));
          } catch (const RuntimeError&) {
            // A count the bar cannot show; only a display.
          }
          if (!companion.running()) ++misses;
          return false;
        },
        [&] { return misses > 10 || (!abortAtStart && AbortLoading()); });
    if (!finished) {
      const bool timedOut = misses <= 10 && !(!abortAtStart && AbortLoading());
      listing::fail(table, count, 0, folder, false);
      if (timedOut) ShowOD40InitFailure();
      return;
    }

    readingList = true;
    readList(companion, folder, table, rowsRead, CLng(Variant(entries)));
    count = rowsRead;
  } catch (...) {
    const int number = currentErrorNumber();
    if (readingList && number == err::TypeMismatch) {
      count = rowsRead;
      listing::progressReset();
      showMessageBox("Load Error", kLoadErrorText);
    } else if (readingList && number == err::InputPastEnd) {
      failureMessage(number);
      count = rowsRead;
      listing::progressReset();
    } else {
      failureMessage(number);
      listing::fail(table, count, number, folder, false);
    }
  }
}

}  // namespace hv
