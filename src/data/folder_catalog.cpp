/*
 * Fills one table with the securities of all data products found in a folder. LoadDIR checks that
 * the folder can be read, walks it once, and runs each product's presence test on that walk; a
 * product that is present lists into its own work table, and the work tables are then joined in
 * product order. The settings and counters shared with the listers and callers are function-local
 * statics handed out by reference, so a change made through one of them holds for later loads as
 * well.
 */
#include "data/folder_catalog.h"

#include <dirent.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <optional>

#include "base/checked.h"
#include "base/runtime_error.h"
#include "base/variant.h"
#include "data/file_search.h"
#include "data/lister_support.h"
#include "data/listers.h"
#include "data/load_dispatcher.h"
#include "platform/error_reporting.h"
#include "platform/message_box.h"
#include "platform/settings_store.h"

namespace hv {

// While true, LoadDIR adds an unreadable folder to FoldersNotRead instead of showing a message
// box.
bool& QuietFolderReadFailures() {
  static bool quiet = false;
  return quiet;
}

// LoadDIR only adds to this count, so a caller that wants the number for one run of folders must
// zero it first.
int& FoldersNotRead() {
  static int n = 0;
  return n;
}

// Listers read this at the time they run: when it is set they also open the data files to fill the
// start and end dates, so it must be set before LoadDIR is called.
bool& RetrieveDateRange() {
  static bool flag = false;
  return flag;
}

// LoadDIR overwrites this from the saved setting whenever the folder holds the Omega index file;
// 35 and 40 each select one product, 0 and 1 lead to the question to the user.
int16_t& ODMVersion() {
  static int16_t version = 0;
  return version;
}

namespace {

// The slot is built at first use and is refilled with a default host when a null one is installed,
// which is why catalogHost can dereference it without a test.
std::unique_ptr<CatalogHost>& hostSlot() {
  static std::unique_ptr<CatalogHost> h = std::make_unique<CatalogHost>();
  return h;
}

// Set when a presence test found the folder unreadable (it went away or
// failed after LoadDIR's own check): LoadDIR reports the folder once.
bool& folderFailedWhileListing() {
  static bool failed = false;
  return failed;
}

// A presence test that is one file-name match in the folder, answered from
// files, or from a walk of its own without them. A folder that cannot be
// read holds nothing here; LoadDIR says so once.
bool existsByPattern(const FolderFiles* files, std::string& folder, std::string_view pattern,
                     std::string_view traceName) {
  // Stays false unless the match completes, so a failed test reads as "product not present".
  bool found = false;
  guarded(traceName, [&] {
    AddBackslash(folder);
    try {
      found = files ? files->anyMatches(pattern) : anyFileMatches(folder, pattern);
    } catch (const RuntimeError& e) {
      // Only error 75 is turned into the flag; other errors go on to guarded under this test's
      // trace name. With files given, the match works on stored entries, so error 75 can come only
      // from the walk made without them.
      if (e.number() != err::PathFileAccess) throw;
      folderFailedWhileListing() = true;
    }
  });
  return found;
}

using ListingFn = void (*)(const FolderFiles& files, std::string& folder, DirectoryTable& table, int32_t& count);

// A lister that finds its files through an index file of its own.
template <ListerFn lister>
void byIndex(const FolderFiles&, std::string& folder, DirectoryTable& table, int32_t& count) {
  // Adapts the lister to the ListingFn signature by dropping the walk. The lister is a template
  // argument because the product table holds plain function pointers, which cannot carry a
  // captured value.
  lister(folder, table, count);
}

struct Product {
  const char* code;
  bool (*exists)(const FolderFiles& files, std::string& folder);
  const char* statusText;
  ListingFn lister;
};

// The products in the order they are probed and merged. Index 5 and 6 are
// the Omega products, probed by their own step after Metastock.
constexpr size_t kOD35 = 5, kOD40 = 6;
// The order here is also the order of the rows in the merged table. Adding a product before the
// Omega rows shifts them, so kOD35 and kOD40 must move too, and the array size must follow: a size
// larger than the list would leave entries with null function pointers.
const std::array<Product, 14> kProducts = {{
    {"AIQ", ExistAIQ, " Loading AIQ File List", byIndex<GetDirAIQ>},
    {"CSI", ExistCSI, " Loading CSI File List", GetDirCSI},
    {"KR", ExistKR, " Loading KR Final Market (*.PRO) File List", GetDirKR},
    {"BR", ExistBR, " Loading Bridge (*.KRV) File List", GetDirBR},
    {"MS", ExistMS, " Loading Metastock File List", byIndex<GetDirMS>},
    {"OD35", ExistOD35, " Loading Omega Datamanager v3.5 File List", byIndex<GetDirOD35>},
    {"OD40", ExistOD40, " Loading Omega Datamanager v4.0 File List", byIndex<GetDirOD40>},
    {"TC", ExistTC2000, " Loading Telechart 2000 File List", byIndex<GetDirTC2000>},
    {"TC4", ExistTC2000v4, nullptr, byIndex<GetDirTC2000v4>},  // text from the component
    {"TT", ExistTT, " Loading TechTools File List", GetDirTT},
    {"ASCII", ExistASCII, " Loading ASCII File List", GetDirASCII},
    {"TSL", ExistTSLink, " Loading TradeStation Link File List", GetDirTSL},
    {"TS", ExistTelScan, " Loading Telescan File List", GetDirTelScan},
    {"ITS", ExistITS, " Loading ITS File List", GetDirITS},
}};

}  // namespace

CatalogHost& catalogHost() { return *hostSlot(); }

// Hands the previous host to the caller, who can install it again later. References obtained
// earlier from catalogHost point into that host and last only as long as the returned pointer is
// kept.
std::unique_ptr<CatalogHost> installCatalogHost(std::unique_ptr<CatalogHost> host) {
  std::unique_ptr<CatalogHost> old = std::move(hostSlot());
  hostSlot() = host ? std::move(host) : std::make_unique<CatalogHost>();
  return old;
}

namespace {

// The products found by one file-name match: the pattern and the trace name
// of each presence test.
struct Pattern {
  // The pattern is matched without regard to case, so "Qmaster" finds a file named QMASTER; the
  // trace is the name an error is reported under.
  std::string_view pattern, trace;
};
constexpr Pattern kAIQFiles{"TicList.Dat", "frmLoadWindow: ExistAIQ"};
constexpr Pattern kCSIFiles{"Qmaster", "frmLoadWindow: ExistCSI"};
constexpr Pattern kKRFiles{"*.PRO", "frmLoadWindow: ExistKR(FilePath$)"};
constexpr Pattern kBRFiles{"*.KRV", "frmLoadWindow: ExistBR(FilePath$)"};
constexpr Pattern kTC2000Files{"Basename", "frmLoadWindow: ExistTC2000"};
constexpr Pattern kTTFiles{"*.ttd", "frmLoadWindow: ExistTT"};
constexpr Pattern kTelScanFiles{"*.hqt", "frmLoadWindow: ExistTelScan(FilePath$)"};
constexpr Pattern kITSFiles{"*.ITS", "frmLoadWindow: ExistITS(FilePath$)"};
constexpr Pattern kOD35Files{"Master.Omg", "frmLoadWindow: ExistOD35"};
constexpr Pattern kTSLinkFiles{"*.EWO", "frmLoadWindow: ExistTSLink(FilePath$)"};

}  // namespace

// Each presence test comes in two forms: this one walks the folder anew at every call, for callers
// that hold no walk.
bool ExistAIQ(std::string& folder) {
  return existsByPattern(nullptr, folder, kAIQFiles.pattern, kAIQFiles.trace);
}
// This form answers from a walk already made and is the one the product table uses, so probing
// many products costs a single walk.
bool ExistAIQ(const FolderFiles& files, std::string& folder) {
  return existsByPattern(&files, folder, kAIQFiles.pattern, kAIQFiles.trace);
}
// The index file alone decides; the data files it names are not looked for here.
bool ExistCSI(std::string& folder) {
  return existsByPattern(nullptr, folder, kCSIFiles.pattern, kCSIFiles.trace);
}
bool ExistCSI(const FolderFiles& files, std::string& folder) {
  return existsByPattern(&files, folder, kCSIFiles.pattern, kCSIFiles.trace);
}
bool ExistKR(std::string& folder) {
  return existsByPattern(nullptr, folder, kKRFiles.pattern, kKRFiles.trace);
}
bool ExistKR(const FolderFiles& files, std::string& folder) {
  return existsByPattern(&files, folder, kKRFiles.pattern, kKRFiles.trace);
}
bool ExistBR(std::string& folder) {
  return existsByPattern(nullptr, folder, kBRFiles.pattern, kBRFiles.trace);
}
bool ExistBR(const FolderFiles& files, std::string& folder) {
  return existsByPattern(&files, folder, kBRFiles.pattern, kBRFiles.trace);
}
bool ExistTC2000(std::string& folder) {
  return existsByPattern(nullptr, folder, kTC2000Files.pattern, kTC2000Files.trace);
}
bool ExistTC2000(const FolderFiles& files, std::string& folder) {
  return existsByPattern(&files, folder, kTC2000Files.pattern, kTC2000Files.trace);
}
// The pattern is the one the TechTools lister searches with, so a folder that passes has at least
// one file to list.
bool ExistTT(std::string& folder) {
  return existsByPattern(nullptr, folder, kTTFiles.pattern, kTTFiles.trace);
}
bool ExistTT(const FolderFiles& files, std::string& folder) {
  return existsByPattern(&files, folder, kTTFiles.pattern, kTTFiles.trace);
}
bool ExistTelScan(std::string& folder) {
  return existsByPattern(nullptr, folder, kTelScanFiles.pattern, kTelScanFiles.trace);
}
bool ExistTelScan(const FolderFiles& files, std::string& folder) {
  return existsByPattern(&files, folder, kTelScanFiles.pattern, kTelScanFiles.trace);
}
bool ExistITS(std::string& folder) {
  return existsByPattern(nullptr, folder, kITSFiles.pattern, kITSFiles.trace);
}
bool ExistITS(const FolderFiles& files, std::string& folder) {
  return existsByPattern(&files, folder, kITSFiles.pattern, kITSFiles.trace);
}
bool ExistOD35(std::string& folder) {
  return existsByPattern(nullptr, folder, kOD35Files.pattern, kOD35Files.trace);
}
// Tests the index file that LoadDIR has already found before it probes either Omega product; which
// of the two is probed depends on ODMVersion.
bool ExistOD35(const FolderFiles& files, std::string& folder) {
  return existsByPattern(&files, folder, kOD35Files.pattern, kOD35Files.trace);
}
bool ExistTSLink(std::string& folder) {
  return existsByPattern(nullptr, folder, kTSLinkFiles.pattern, kTSLinkFiles.trace);
}
bool ExistTSLink(const FolderFiles& files, std::string& folder) {
  return existsByPattern(&files, folder, kTSLinkFiles.pattern, kTSLinkFiles.trace);
}

std::optional<std::string> folderReadFailure(const std::string& folder) {
  DIR* d = ::opendir(folder.empty() ? "." : folder.c_str());
  if (d) {
    ::closedir(d);
    return std::nullopt;
  }
  // A folder that is not there holds no files; the listers say so.
  if (errno == ENOENT || errno == ENOTDIR) return std::nullopt;
  // Copied into a string at once, because a later strerror call may overwrite the text it
  // returned.
  return std::string(std::strerror(errno));
}

namespace {

// One entry and no unreadable file give " File List contains 1 entry"; 3 and 2 give " File List
// contains 3 entries (2 files could not be read)".
std::string fileListStatusText(int32_t entries, int unreadable) {
  std::string text = " File List contains " + std::to_string(entries) + (entries == 1 ? " entry" : " entries");
  if (unreadable > 0)
    text += " (" + std::to_string(unreadable) + (unreadable == 1 ? " file" : " files") + " could not be read)";
  return text;
}

}  // namespace

void LoadDIR(std::string& folder, DirectoryTable& table) {
  guarded("frmLoadWindow: LoadDIR", [&] {
    table.clear();
    // Zeroed for each load, since the closing status text shows this count.
    listing::unreadableFiles() = 0;
    // A folder that cannot be read: one message naming it and why, instead
    // of a failure from every product's presence test.
    folderFailedWhileListing() = false;
    // Shared by the three places where the folder can turn out unreadable; each returns right
    // after it, leaving the table empty and the status at 0 entries.
    const auto unreadable = [&](const std::string& reason) {
      table.clear();
      if (QuietFolderReadFailures()) ++FoldersNotRead();
      else showMessageBox("Read Error", "Unable to read the folder " + folder + ": " + reason + ".");
      loadHost().setStatusText(2, fileListStatusText(0, 0));
    };
    if (const auto reason = folderReadFailure(folder)) {
      unreadable(*reason);
      return;
    }
    // One walk of the folder answers every presence test and lister.
    FolderFiles files;
    try {
      // The folder may open and still fail while its entries are read, so the check above does not
      // make this handler needless.
      files = FolderFiles::read(folder);
    } catch (const RuntimeError& e) {
      if (e.number() != err::PathFileAccess) throw;
      // The folder is opened again to learn the reason; that may now succeed or find the folder
      // gone, and then the general text is used.
      unreadable(folderReadFailure(folder).value_or("it could not be listed"));
      return;
    }
    // One table and one count per product, as each lister numbers its rows from 1.
    std::array<DirectoryTable, kProducts.size()> work;
    std::array<int32_t, kProducts.size()> counts{};
    int32_t total = 0;

    const auto list = [&](size_t i) {
      const Product& p = kProducts[i];
      counts[i] = 0;
      loadHost().setStatusText(1, p.statusText ? p.statusText : tc2000v4StatusText());
      p.lister(files, folder, work[i], counts[i]);
      total = checkedAdd(total, counts[i]);
    };
    const auto probe = [&](size_t i) {
      if (kProducts[i].exists(files, folder)) list(i);
    };

    for (size_t i = 0; i < kProducts.size(); ++i) {
      // The Omega products are left out of the plain loop because their version must be settled
      // first; they are probed once Metastock, at index 4, is done.
      if (i == kOD35 || i == kOD40) continue;
      probe(i);
      if (i == kOD35 - 1) {
        // The Omega products share one index file and are told apart by
        // the version the user chose; ask for it when none is chosen.
        if (files.anyMatches("master.omg")) {
          ODMVersion() = CInt(Variant(GetSetting("File", "ODM Version", "0")));
          if (ODMVersion() == 0 || ODMVersion() == 1) {
            catalogHost().restoreNormalPointer();
            catalogHost().chooseOmegaVersion();
          }
          // Read again after the question, so a choice stored there takes effect at once. With any
          // value but 35 or 40 neither Omega product is listed.
          if (ODMVersion() == 35) probe(kOD35);
          if (ODMVersion() == 40) probe(kOD40);
        }
      }
    }

    // Tested only after all products have run: rows already collected are dropped and the folder
    // is reported once, however many tests failed.
    if (folderFailedWhileListing()) {
      unreadable(folderReadFailure(folder).value_or("it could not be listed"));
      return;
    }
    if (total > 0) {
      // Gives rows 0 to total, row 0 staying empty. With a total of 0 this is skipped and the
      // table remains the empty one made at the start.
      table.resize(total);
      int position = 0;
      for (size_t i = 0; i < kProducts.size(); ++i) {
        // Bounded by the count, not by the work table's size: the CSI lister sizes its table by
        // all index entries but skips some, so rows past the count may be blank.
        for (int r = 1; r <= counts[i]; ++r) {
          ++position;
          // The position runs on across products: counts of 2 and 3 fill rows 1 to 2 and 3 to 5.
          // The texts are moved, as the work tables are not read again.
          for (int c = 0; c < dircol::Count; ++c) table.at(position, c) = std::move(work[i].at(r, c));
        }
      }
    }
    loadHost().setStatusText(2, fileListStatusText(total, listing::unreadableFiles()));
  });
}

}  // namespace hv
