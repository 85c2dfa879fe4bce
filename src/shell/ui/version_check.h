// Fetches and reads the version file: one blocking GET of the address with a
// time limit (the user-interface thread keeps processing events meanwhile),
// then the XML read with QXmlStreamReader, which resolves no external
// entities; a document type declaration is refused outright.
#pragma once

#include <string>

#include "shell/update_check.h"

namespace hv {

// The outcome of a check of url against our version. Only http and https
// addresses are fetched.
UpdateResult runUpdateCheck(const std::string& url, int timeoutMs = 15000,
                            const std::string& ourVersion = kProgramVersion);

// Reads a version file's bytes: false with code set when the XML is not
// well formed (-4) or has no webvercheck root with a version (-5).
bool parseVersionFile(const std::string& bytes, VersionFile& file, int& errorCode);

}  // namespace hv
