// TradeStation Link export files (".EWO"): text, one bar a record of eight
// comma-separated items (symbol, date DD?MM?YYYY, time of day, open, high,
// low, close, volume), a record normally a line. Items follow the usual
// comma-separated input rules: blanks before an item are skipped; an item
// that opens with a double quote runs to the next double quote, any other
// to the next comma or line end (CR LF, LF or CR) without its trailing
// blanks.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/dates.h"
#include "base/input_items.h"

namespace hv::tsl {

inline constexpr int kFields = 8;
using Record = std::array<std::string, kFields>;

class RecordItems {
 public:
  // Reads from the text, which must outlive the reader.
  explicit RecordItems(std::string_view text) : items_(text) {}
  // True when only blanks and line ends remain.
  bool atEnd() const { return items_.atEnd(); }
  // The next record. False when the text ends inside it: the items read
  // are kept and the others left empty (a record cut short).
  bool next(Record& record);

 private:
  InputItems items_;
};

// The date of a date item: day from characters 1-2, month from 4-5 (their
// leading numbers), the year the last two characters' number widened with
// the two-digit-year pivot; days and months out of range carry over.
DateTime itemDate(std::string_view item, int32_t pivot);

}  // namespace hv::tsl
