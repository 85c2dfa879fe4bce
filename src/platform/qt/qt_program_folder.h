// The program folder on this machine: Qt's application data location
// (~/.local/share/Kestrova/Halvane), created on first use and seeded with the
// shipped files it lacks, so the user's own copies are never overwritten.
#pragma once

#include <QString>

namespace hv {

// Where the shipped files come from: a "resources" folder beside the
// executable when there is one, else the source tree's resources folder.
QString shippedResourceFolder();

// Copies every file of resourceFolder that folder lacks (names compared
// without regard to case) into folder, creating folder first, and seeds the
// sub-folders that hold files the same way (the sample securities in
// "Samples"). "{ProgramFolder}" in the shipped ASCII file definitions
// becomes the folder. Returns false when the folder cannot be created.
bool seedProgramFolder(const QString& folder, const QString& resourceFolder);

// Creates and seeds the application data location and makes it the program
// folder. Returns the folder.
QString initProgramFolder();

}  // namespace hv
