// File names and folders. Paths use "/" and a folder ends with "/". The data
// products' files were written on a case-insensitive file system, so every
// open of a product file goes through resolveFile, which finds the file whose
// name matches ignoring ASCII case. Names read from data files never become
// part of a path unless isPlainFileName accepts them.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace hv {

// The folder with a trailing "/" added when missing; "" becomes "/".
std::string addSeparator(std::string_view folder);

// True when the name is one file name: not empty, no "/" or "\", not "." or
// "..", no NUL.
bool isPlainFileName(std::string_view name);
// Raises error 52 (bad file name) unless isPlainFileName(name).
void requirePlainFileName(std::string_view name);

// The path of the file in the folder whose name equals name ignoring ASCII
// case (an exact match wins). nullopt when there is none. The name must be a
// plain file name (error 52 otherwise).
std::optional<std::string> resolveFile(std::string_view folder, std::string_view name);
// As resolveFile, but the plain joined path when no file matches (for
// messages and for files about to be created).
std::string resolveFileOrJoin(std::string_view folder, std::string_view name);

bool fileExists(const std::string& path);
bool folderExists(const std::string& path);

// The file's bytes; raises error 53 when it cannot be opened.
std::string readWholeFile(const std::string& path);

// Replaces (or creates) the file with the given bytes safely: writes a work
// file in the same folder, flushes it to disk and renames it over the
// original, so a failure never leaves the original half written. Raises
// error 75 when the work file cannot be written or renamed (the original is
// then untouched and the work file removed).
void replaceFileContents(const std::string& path, std::string_view bytes);

}  // namespace hv
