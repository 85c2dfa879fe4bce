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

bool& QuietFolderReadFailures() {
  static bool quiet = false;
  return quiet;
}

int& FoldersNotRead() {
  static int n = 0;
  return n;
}

bool& RetrieveDateRange() {
  static bool flag = false;
  return flag;
}

int16_t& ODMVersion() {
  static int16_t version = 0;
  return version;
}

namespace {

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

// A presence test that is one file-name match in the folder. A folder that
// cannot be read holds nothing here; LoadDIR says so once.
bool existsByPattern(std::string& folder, std::string_view pattern, std::string_view traceName) {
  bool found = false;
  guarded(traceName, [&] {
    AddBackslash(folder);
    try {
      found = anyFileMatches(folder, pattern);
    } catch (const RuntimeError& e) {
      if (e.number() != err::PathFileAccess) throw;
      folderFailedWhileListing() = true;
    }
  });
  return found;
}

struct Product {
  const char* code;
  bool (*exists)(std::string& folder);
  const char* statusText;
  ListerFn lister;  // nullptr: not listed yet (its presence test answers false)
};

// The products in the order they are probed and merged. Index 5 and 6 are
// the Omega products, probed by their own step after Metastock.
constexpr size_t kOD35 = 5, kOD40 = 6;
const std::array<Product, 14> kProducts = {{
    {"AIQ", ExistAIQ, " Loading AIQ File List", GetDirAIQ},
    {"CSI", ExistCSI, " Loading CSI File List", GetDirCSI},
    {"KR", ExistKR, " Loading KR Final Market (*.PRO) File List", GetDirKR},
    {"BR", ExistBR, " Loading Bridge (*.KRV) File List", GetDirBR},
    {"MS", ExistMS, " Loading Metastock File List", GetDirMS},
    {"OD35", ExistOD35, " Loading Omega Datamanager v3.5 File List", GetDirOD35},
    {"OD40", ExistOD40, " Loading Omega Datamanager v4.0 File List", GetDirOD40},
    {"TC", ExistTC2000, " Loading Telechart 2000 File List", GetDirTC2000},
    {"TC4", ExistTC2000v4, nullptr, GetDirTC2000v4},  // text from the component
    {"TT", ExistTT, " Loading TechTools File List", GetDirTT},
    {"ASCII", ExistASCII, " Loading ASCII File List", GetDirASCII},
    {"TSL", ExistTSLink, " Loading TradeStation Link File List", GetDirTSL},
    {"TS", ExistTelScan, " Loading Telescan File List", GetDirTelScan},
    {"ITS", ExistITS, " Loading ITS File List", GetDirITS},
}};

}  // namespace

CatalogHost& catalogHost() { return *hostSlot(); }

std::unique_ptr<CatalogHost> installCatalogHost(std::unique_ptr<CatalogHost> host) {
  std::unique_ptr<CatalogHost> old = std::move(hostSlot());
  hostSlot() = host ? std::move(host) : std::make_unique<CatalogHost>();
  return old;
}

bool ExistAIQ(std::string& folder) { return existsByPattern(folder, "TicList.Dat", "frmLoadWindow: ExistAIQ"); }
bool ExistCSI(std::string& folder) { return existsByPattern(folder, "Qmaster", "frmLoadWindow: ExistCSI"); }
bool ExistKR(std::string& folder) { return existsByPattern(folder, "*.PRO", "frmLoadWindow: ExistKR(FilePath$)"); }
bool ExistBR(std::string& folder) { return existsByPattern(folder, "*.KRV", "frmLoadWindow: ExistBR(FilePath$)"); }
bool ExistTC2000(std::string& folder) {
  return existsByPattern(folder, "Basename", "frmLoadWindow: ExistTC2000");
}
bool ExistTT(std::string& folder) { return existsByPattern(folder, "*.ttd", "frmLoadWindow: ExistTT"); }
bool ExistTelScan(std::string& folder) {
  return existsByPattern(folder, "*.hqt", "frmLoadWindow: ExistTelScan(FilePath$)");
}
bool ExistITS(std::string& folder) { return existsByPattern(folder, "*.ITS", "frmLoadWindow: ExistITS(FilePath$)"); }
bool ExistOD35(std::string& folder) { return existsByPattern(folder, "Master.Omg", "frmLoadWindow: ExistOD35"); }
bool ExistTSLink(std::string& folder) {
  return existsByPattern(folder, "*.EWO", "frmLoadWindow: ExistTSLink(FilePath$)");
}

std::optional<std::string> folderReadFailure(const std::string& folder) {
  DIR* d = ::opendir(folder.empty() ? "." : folder.c_str());
  if (d) {
    ::closedir(d);
    return std::nullopt;
  }
  // A folder that is not there holds no files; the listers say so.
  if (errno == ENOENT || errno == ENOTDIR) return std::nullopt;
  return std::string(std::strerror(errno));
}

namespace {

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
    listing::unreadableFiles() = 0;
    // A folder that cannot be read: one message naming it and why, instead
    // of a failure from every product's presence test.
    folderFailedWhileListing() = false;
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
    std::array<DirectoryTable, kProducts.size()> work;
    std::array<int32_t, kProducts.size()> counts{};
    int32_t total = 0;

    const auto list = [&](size_t i) {
      const Product& p = kProducts[i];
      counts[i] = 0;
      loadHost().setStatusText(1, p.statusText ? p.statusText : tc2000v4StatusText());
      if (p.lister) p.lister(folder, work[i], counts[i]);
      total = checkedAdd(total, counts[i]);
    };
    const auto probe = [&](size_t i) {
      if (kProducts[i].exists(folder)) list(i);
    };

    for (size_t i = 0; i < kProducts.size(); ++i) {
      if (i == kOD35 || i == kOD40) continue;
      probe(i);
      if (i == kOD35 - 1) {
        // The Omega products share one index file and are told apart by
        // the version the user chose; ask for it when none is chosen.
        if (anyFileMatches(folder, "master.omg")) {
          ODMVersion() = CInt(Variant(GetSetting("File", "ODM Version", "0")));
          if (ODMVersion() == 0 || ODMVersion() == 1) {
            catalogHost().restoreNormalPointer();
            catalogHost().chooseOmegaVersion();
          }
          if (ODMVersion() == 35) probe(kOD35);
          if (ODMVersion() == 40) probe(kOD40);
        }
      }
    }

    if (folderFailedWhileListing()) {
      unreadable(folderReadFailure(folder).value_or("it could not be listed"));
      return;
    }
    if (total > 0) {
      table.resize(total);
      int position = 0;
      for (size_t i = 0; i < kProducts.size(); ++i) {
        for (int r = 1; r <= counts[i]; ++r) {
          ++position;
          for (int c = 0; c < dircol::Count; ++c) table.at(position, c) = std::move(work[i].at(r, c));
        }
      }
    }
    loadHost().setStatusText(2, fileListStatusText(total, listing::unreadableFiles()));
  });
}

}  // namespace hv
