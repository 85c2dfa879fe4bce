// The chart's export to a comma-separated file ("&Export..."): one header
// line, then one line per bar 1..NumBars with 27 fields, lines ended by
// carriage return and line feed, numbers in the C locale:
//   1     Date                 the program's date text (date alone at midnight)
//   2-5   Open High Low Close  the price text of the chart (item 15 divisor, item 16 fractions)
//   6     Vol                  whole number
//   7, 8  Up/Dn Fractal        whole numbers; 0 past the bars the fractals were judged on
//   9-11  BL Short/Medium/Long Lips, Teeth, Jaw at the bar, as prices
//   12-15 AO, AC, Up/Dn Alig   the value divided by item 15, as single-precision text
//   16-20 buys, 21-25 sells    signal table columns 10-14 and 17-21, as prices
//   26, 27 Long/Short Exit     columns 22 and 23, as prices
// The file is streamed to a work file beside the target and renamed over it
// at the end: the export never holds the whole text, and an export that
// fails part-way leaves the user's existing file as it was.
#pragma once

#include <string>

#include "base/dates.h"
#include "chart/chart_document.h"

namespace hv {

inline constexpr const char* kExportHeader =
    "Date, Open, High, Low, Close, Vol, Up Fractal, Dn Fractal, BL Short, BL Medium, BL Long, AO, AC, Up Alig, Dn "
    "Alig, Fractal Buy, BL Buy, AO Buy, AC Buy, Zone Buy, Fractal Sell, BL Sell, AO Sell, AC Sell, Zone Sell, Long "
    "Exit, Short Exit";

// The name the export writes: the chosen name with outer blanks trimmed,
// ".csv" appended when its last four characters hold no "."; *appended
// says whether it was.
std::string exportFileName(const std::string& chosen, bool* appended = nullptr);

// The program's text of a date-time as the export writes it, the same as
// CStr of a date ("1/5/2024", "1/5/2024 3:04:05 PM").
void appendExportDate(std::string& out, DateTime d);

// Runs the signal engine up to the last bar, so that every exported row
// holds computed signals whatever part of the chart is shown; the visible
// range and the fractals the chart shows stay as they were.
void prepareExport(ChartDocument& doc);

// Appends the line of bar i (1..NumBars) without its line end.
void appendExportLine(std::string& out, const ChartDocument& doc, int bar);

// Writes the file: header and bar lines to a work file beside path, then
// renamed over path. Any error (error 75 when the file cannot be written)
// goes to the caller with path untouched and the work file removed.
void writeExportFile(const ChartDocument& doc, const std::string& path);

}  // namespace hv
