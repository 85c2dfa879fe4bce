// The folder catalog: which data products hold data in a folder, and the
// list of their securities as one DirectoryTable for the Open dialog.
//
// LoadDIR asks each product in a fixed order whether its data lies in the
// folder (a presence test), runs the lister of each product that answers
// yes into a table of its own, and merges the rows of all products, in
// product order, into the caller's table.
//
// What LoadDIR and the listers use of the Open dialog, so that they run
// without a window:
//  - its status bar: loadHost().setStatusText(panel, text) (readers/
//    load_host.h). Panel 1 names the product being listed, panel 2 the size
//    of the list. The catalog does not yield to the event loop, so the Open
//    dialog's host must repaint the status bar at once inside that call.
//  - its progress bar: loadHost().setProgressMax / setProgressValue, the
//    maximum being the number of files or entries of the listing in hand,
//    the value the one in hand, and 0 again at the end.
//  - its abort flag: AbortLoading() (readers/load_host.h) belongs to
//    loading securities. A listing runs without yielding, so nothing can
//    set the flag while it runs, and it does not test it: a flag left set by
//    an aborted load never empties the next listing.
//  - the date-range flag RetrieveDateRange() and the Omega data version
//    ODMVersion() below, owned by the Open dialog.
//  - the pointer and the Omega version dialog: the CatalogHost below.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "data/directory_table.h"
#include "data/file_search.h"
#include "readers/load_host.h"

namespace hv {

// Set while the user wants first and last dates listed ("&Retrieve Date
// Range" of the Open dialog's grid menu). With it clear no lister opens a
// data file for dates. The Open dialog sets it; the catalog only reads it.
bool& RetrieveDateRange();

// The Omega data version the user chose: 35, 40, 1 (no TradeStation) or 0
// (not chosen yet). Kept in the settings store as "File"/"ODM Version";
// LoadDIR reads it from there whenever a folder holds "master.omg".
int16_t& ODMVersion();

// The Open dialog's part in a listing beyond LoadHost. The program's Open
// dialog installs one; without one a host that does nothing serves (no
// version is chosen, so no Omega rows are listed).
class CatalogHost {
 public:
  virtual ~CatalogHost() = default;
  // Sets the mouse pointer back to the normal arrow (the Open dialog shows
  // the hourglass while it lists).
  virtual void restoreNormalPointer() {}
  // Shows the Omega data version dialog modally. It may change ODMVersion()
  // and its setting; cancelling leaves both as they were.
  virtual void chooseOmegaVersion() {}
  // Shows the TeleChart 2000 v4 selection dialog modally, owned by the Open
  // dialog (shown first when hidden). Its OK sets TC2000SelectionOK; a
  // failure of the component while it fills its lists or fetches the
  // symbols is raised from here. Without a dialog nothing is selected.
  virtual void showTC2000v4Selection() {}
  // Writes a panel (1 to 7) of the frame window's status bar and repaints
  // it at once.
  virtual void setFrameStatusText(int panel, const std::string& text) {}
};

CatalogHost& catalogHost();
// Installs the host; returns the previous one. nullptr = the silent host.
std::unique_ptr<CatalogHost> installCatalogHost(std::unique_ptr<CatalogHost> host);

// Set while a sub-folder search lists folder after folder: LoadDIR then
// counts a folder that cannot be read in FoldersNotRead instead of showing
// its message, so that no message box stops the search.
bool& QuietFolderReadFailures();
int& FoldersNotRead();

// Why a folder that exists cannot be read (the system's reason, e.g.
// "Permission denied"); nullopt when it can be read or is not there.
std::optional<std::string> folderReadFailure(const std::string& folder);

// Lists the folder into table. The folder may come with or without its
// trailing "/"; it is returned with one. The table is replaced by the merged
// rows of every product found (the empty table when none). Panel 1 of the
// status bar keeps the last product's text; panel 2 reads " File List
// contains N entries" (" entry" for 1), followed by " (M files could not be
// read)" when entries were left out because their files could not be read.
// A folder that cannot be read gives one "Read Error" message naming it and
// the reason, and no rows. Other failures are reported through
// ReportUnexpectedError and never escape.
void LoadDIR(std::string& folder, DirectoryTable& table);

// The presence tests, in the order LoadDIR probes them. Each appends "/" to
// the folder when missing and answers whether the product's data lies there
// (file names matched without regard to case, regular files only). A
// failure is reported under the test's own trace name and answers false.
bool ExistAIQ(std::string& folder);
bool ExistCSI(std::string& folder);
bool ExistKR(std::string& folder);
bool ExistBR(std::string& folder);
bool ExistMS(std::string& folder);
bool ExistOD35(std::string& folder);
bool ExistOD40(std::string& folder);
bool ExistTC2000(std::string& folder);
bool ExistTC2000v4(std::string& folder);
bool ExistTT(std::string& folder);
bool ExistASCII(std::string& folder);
bool ExistTSLink(std::string& folder);
bool ExistTelScan(std::string& folder);
bool ExistITS(std::string& folder);

// The same tests answered from a walk of the folder (FolderFiles, made by
// the caller) instead of walking it for each test: LoadDIR walks a folder
// once for every test and lister.
bool ExistAIQ(const FolderFiles& files, std::string& folder);
bool ExistCSI(const FolderFiles& files, std::string& folder);
bool ExistKR(const FolderFiles& files, std::string& folder);
bool ExistBR(const FolderFiles& files, std::string& folder);
bool ExistMS(const FolderFiles& files, std::string& folder);
bool ExistOD35(const FolderFiles& files, std::string& folder);
bool ExistOD40(const FolderFiles& files, std::string& folder);
bool ExistTC2000(const FolderFiles& files, std::string& folder);
bool ExistTC2000v4(const FolderFiles& files, std::string& folder);
bool ExistTT(const FolderFiles& files, std::string& folder);
bool ExistASCII(const FolderFiles& files, std::string& folder);
bool ExistTSLink(const FolderFiles& files, std::string& folder);
bool ExistTelScan(const FolderFiles& files, std::string& folder);
bool ExistITS(const FolderFiles& files, std::string& folder);

}  // namespace hv
