// The listers of the folder catalog: one per data product, each turning the
// product's files in a folder into DirectoryTable rows.
//
// Every lister takes (folder, table, count). The folder comes with or
// without its trailing "/" and goes back with one. The table is sized to at
// least count rows and rows 1 to count are filled: name, symbol, folder (the
// listed folder, ending with "/"), data-source code and file name, and the
// first and last dates ("dd-mmm-yyyy") only while RetrieveDateRange() is
// set; with it clear no data file is opened for dates. count is 0 on entry
// and the number of rows filled on return. A lister handles its own
// failures (the empty table and count 0, with the read-error message for a
// folder that cannot be read where the product says so) and returns
// normally. Progress shows on the Open dialog's progress bar (loadHost()),
// its value back at 0 at the end. Listers do not yield to the event loop.
//
// A name read from an index file is shown as it stands, but a symbol that
// holds a "/", a "\" or is "." or ".." is never joined into a path: its row
// is listed without dates and its load fails with a clear message.
#pragma once

#include <cstdint>
#include <string>

#include "data/directory_table.h"
#include "data/file_search.h"

namespace hv {

using ListerFn = void (*)(std::string& folder, DirectoryTable& table, int32_t& count);

void GetDirAIQ(std::string& folder, DirectoryTable& table, int32_t& count);
void GetDirCSI(std::string& folder, DirectoryTable& table, int32_t& count);
void GetDirKR(std::string& folder, DirectoryTable& table, int32_t& count);
void GetDirBR(std::string& folder, DirectoryTable& table, int32_t& count);
void GetDirTC2000(std::string& folder, DirectoryTable& table, int32_t& count);
void GetDirTT(std::string& folder, DirectoryTable& table, int32_t& count);
void GetDirASCII(std::string& folder, DirectoryTable& table, int32_t& count);
void GetDirTelScan(std::string& folder, DirectoryTable& table, int32_t& count);
void GetDirITS(std::string& folder, DirectoryTable& table, int32_t& count);
void GetDirMS(std::string& folder, DirectoryTable& table, int32_t& count);
void GetDirOD35(std::string& folder, DirectoryTable& table, int32_t& count);
void GetDirTSL(std::string& folder, DirectoryTable& table, int32_t& count);
void GetDirOD40(std::string& folder, DirectoryTable& table, int32_t& count);
void GetDirTC2000v4(std::string& folder, DirectoryTable& table, int32_t& count);

// The listers that search the folder for their files, answering from a walk
// of it (the folder's, made by the caller) instead of walking it again.
void GetDirCSI(const FolderFiles& files, std::string& folder, DirectoryTable& table, int32_t& count);
void GetDirKR(const FolderFiles& files, std::string& folder, DirectoryTable& table, int32_t& count);
void GetDirBR(const FolderFiles& files, std::string& folder, DirectoryTable& table, int32_t& count);
void GetDirTT(const FolderFiles& files, std::string& folder, DirectoryTable& table, int32_t& count);
void GetDirASCII(const FolderFiles& files, std::string& folder, DirectoryTable& table, int32_t& count);
void GetDirTelScan(const FolderFiles& files, std::string& folder, DirectoryTable& table, int32_t& count);
void GetDirITS(const FolderFiles& files, std::string& folder, DirectoryTable& table, int32_t& count);
void GetDirTSL(const FolderFiles& files, std::string& folder, DirectoryTable& table, int32_t& count);
// " Loading Telechart 2000 v4 File List (rev: <version>.<revision>)", asked
// of the component at the moment of the call.
std::string tc2000v4StatusText();

}  // namespace hv
