// The combined summary of many securities: the order summary of each, as
// the broker window formatted it, joined into one rich-text document with
// the newest security first, and the colouring the joined text gets in the
// broker window. The documents are joined as documents (never as RTF text,
// which would nest one file's header and font table inside the other).
#pragma once

#include <string>

#include "base/rich_text.h"
#include "signals/broker_format.h"

namespace hv {

inline constexpr const char* kCombinedSummaryCaption = "Combined Kestrova Signal Summary";
// Program-folder files: the joined summary, and the last security's own.
inline constexpr const char* kCombinedSummaryFile = "brokertext.rtf";
inline constexpr const char* kLastSummaryFile = "brokertext2.rtf";
// Empty paragraphs between two securities' summaries.
inline constexpr int kCombinedSummaryGap = 3;

// Puts newest in front of combined, kCombinedSummaryGap empty paragraphs
// between them (an empty combined takes newest as it is).
void prependSummary(RichTextDocument& combined, RichTextDocument newest);

// The four order colours of the "Indicators" settings (long entry, long
// exit, short entry, short exit), each read as a 32-bit integer; a value
// that is no such number reads as its default.
BrokerColours combinedSummaryColours();

// Colours the whole joined text: the twelve order and exit phrases in the
// given colours, then "No Long orders." green and "No Short orders." red.
void colourCombinedSummary(BrokerTextBox& box, const BrokerColours& colours);

// Writes the document as rich text through a work file renamed over path
// (error 75 when it cannot).
void writeRichTextFile(const std::string& path, const RichTextDocument& doc);

}  // namespace hv
