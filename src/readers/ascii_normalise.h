// Normalising a user's ASCII price file before it is read: lines that hold
// bare line feeds are split into lines of their own, or double quotes are
// removed. The rewritten file has CRLF line ends and no empty line. The file
// is replaced safely: the new text goes to a fresh work file in the same
// folder, which is flushed and renamed over the original, so the original
// survives any failure and no other file is overwritten.
#pragma once

#include <string>
#include <string_view>

namespace hv {

enum class NormaliseMode { LineFeeds, Quotes };

// The normalised text (by the line rule of the ASCII files).
std::string normalisedASCIIText(std::string_view text, NormaliseMode mode);

// Rewrites folder + fileName in place. Raises error 53 when the file cannot
// be read and error 75 when it cannot be replaced (the file then unchanged).
void NormaliseASCIIFile(std::string_view folder, std::string_view fileName, NormaliseMode mode);

}  // namespace hv
