// The load dispatcher: the single entry point through which one security's
// bars are read. It hands the request, the series and the show-progress flag
// to the reader of the request's data-source code (item 1, letter case
// ignored) and loads nothing itself; callers judge the outcome by the close
// array's upper bound.
#pragma once

#include <string>
#include <string_view>

#include "base/load_request.h"
#include "base/price_series.h"
#include "readers/readers.h"

namespace hv {

// The data-source codes in the order they are tested, with their readers.
struct DataSourceReader {
  const char* code;
  ReaderFn reader;
};
const DataSourceReader* findDataSourceReader(std::string_view code);

// Loads the security the request names into series. An unknown code shows
// "Unknown Data Format!" and leaves the empty series; so does an error that
// escapes a reader (silently: readers report their own). While a load runs
// (readers yield to the event loop once per bar) no second one starts: a
// call made meanwhile, from a timer say, loads nothing and leaves its
// series empty.
void LoadFile(LoadRequest& request, PriceSeries& series, bool showProgress);

// Runs one reader under the load guard: does nothing but empty the series
// while another load runs (never touching the arrays that load fills), and
// empties the series when an error escapes the reader.
void runReader(ReaderFn reader, LoadRequest& request, PriceSeries& series, bool showProgress);

// True while LoadFile runs. Timers that would reload a chart test it and try
// again later.
bool loadInProgress();

// The path with a "/" at its end: appended to the caller's variable when
// missing ("" becomes "/"); returns the same text.
std::string AddBackslash(std::string& path);
// The text after the last "/" of the path: the whole path without one, the
// empty text when it ends in one.
std::string FileNameFromPath(std::string_view path);

}  // namespace hv
