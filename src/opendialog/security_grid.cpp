/*
 * Turns folder listings and list file records into rows of text cells, then holds those rows and
 * decides which are highlighted, how they are ordered and which one is current.
 * gridRowsFromListing builds rows in the shape setRows takes, adding day-number cells so that a
 * header click can order dates by time rather than by spelling. The highlight lives in the row's
 * own S cell and so travels with it through a sort, whereas the current and saved rows are plain
 * positions that a sort leaves alone. After ApplySavedGridSort has run, markListed must re-arm it
 * before it acts again.
 */
#include "opendialog/security_grid.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "base/dates.h"
#include "base/runtime_error.h"
#include "base/text.h"
#include "base/variant.h"
#include "platform/settings_store.h"

namespace hv {

const char* const kGridFormat =
    "<Security                                 |<Type|<Expiry |<Symbol |<Start Date       |<End Date          "
    "|<File Path                                                                     |<Format|<Filename        "
    "                                 |<RL|<E|<JDS|<JDE|<S";

namespace {

constexpr const char* kMarkOn = "-1";
constexpr const char* kMarkOff = "0";

bool markIsOn(const std::string& s) { return trimView(s) == kMarkOn; }

// Folds only A to Z, by adding 32, so other bytes compare by their unsigned value. Equal texts
// answer false both ways round, which std::stable_sort needs.
bool lessNoCase(const std::string& a, const std::string& b) {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    auto lower = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; };
    return lower(static_cast<unsigned char>(x)) < lower(static_cast<unsigned char>(y));
  });
}

}  // namespace

// The width is taken after the "<" is dropped but before the blanks are trimmed: "<Expiry " gives
// the header "Expiry" and the width 7.
std::vector<GridColumnFormat> gridColumnFormats() {
  std::vector<GridColumnFormat> out;
  std::string_view rest = kGridFormat;
  while (true) {
    const size_t bar = rest.find('|');
    std::string_view part = rest.substr(0, bar);
    if (!part.empty() && part.front() == '<') part.remove_prefix(1);
    out.push_back({trim(part), static_cast<int>(part.size())});
    if (bar == std::string_view::npos) break;
    rest.remove_prefix(bar + 1);
  }
  return out;
}

namespace {

// The day of a "dd-mmm-yyyy" text as the listings write their dates (a real
// day, year 1000 to 9999), read without the general date recognition, which
// reads such a text as the same day; nullopt for any other text.
std::optional<DateTime> listedDate(std::string_view t) {
  if (t.size() != 11 || t[2] != '-' || t[6] != '-') return std::nullopt;
  // Answers -1 when a character is not a digit; the day and year range checks below then reject
  // the text.
  const auto digits = [&](size_t at, size_t n) {
    int v = 0;
    for (size_t i = at; i < at + n; ++i) {
      if (t[i] < '0' || t[i] > '9') return -1;
      v = v * 10 + (t[i] - '0');
    }
    return v;
  };
  const int day = digits(0, 2), year = digits(7, 4);
  int month = 0;
  for (int m = 1; m <= 12 && month == 0; ++m)
    if (t.substr(3, 3) == monthAbbrev(m)) month = m;
  if (day < 1 || year < 1000 || month == 0) return std::nullopt;
  const DateTime d = dateSerial(year, month, day);
  // dateSerial carries surplus days into the next month, so 31 April comes back as 1 May; day 1
  // differs from 31 and the text is refused.
  if (dateParts(d).day != day) return std::nullopt;  // beyond the month's last day
  return d;
}

}  // namespace

// Tries the fixed listing form first and falls back to general date recognition. 2 January 1700
// gives "1", and an earlier date gives a negative number. A conversion error becomes the empty
// text, so one bad date cannot stop a listing.
std::string dayNumberText(std::string_view dateText) {
  if (const auto d = listedDate(dateText))
    return std::to_string(static_cast<int64_t>(std::floor(*d) - dateSerial(1700, 1, 1)));
  if (trimView(dateText).empty()) return {};
  try {
    const Variant v{std::string(dateText)};
    if (!IsDate(v)) return {};
    const double days = std::floor(CDate(v)) - dateSerial(1700, 1, 1);
    return std::to_string(static_cast<int64_t>(days));
  } catch (...) {
    return {};
  }
}

GridRow gridRowFromListing(const DirectoryTable& table, int r) {
  GridRow row;
  // Listing columns count from 1 and grid cells from 0, hence the shift by one.
  for (int c = dircol::Security; c <= dircol::E; ++c) row[static_cast<size_t>(c - 1)] = table.at(r, c);
  row[gridcol::JDS] = dayNumberText(table.at(r, dircol::StartDate));
  row[gridcol::JDE] = dayNumberText(table.at(r, dircol::EndDate));
  row[gridcol::S] = kMarkOff;
  return row;
}

std::vector<GridRow> gridRowsFromListing(const DirectoryTable& table) {
  std::vector<GridRow> rows;
  // A negative upper bound is raised to 0 first; cast to size_t it would ask for an enormous
  // reservation.
  rows.reserve(static_cast<size_t>(std::max(table.ubound(), 0)));
  for (int r = 1; r <= table.ubound(); ++r) {
    if (table.at(r, dircol::Security).empty()) break;
    rows.push_back(gridRowFromListing(table, r));
  }
  return rows;
}

GridRow gridRowFromEntry(const ListFileEntry& entry) {
  GridRow row;
  for (int n = 1; n <= ListFileEntry::kFields; ++n) row[static_cast<size_t>(n - 1)] = entry.field(n);
  return row;
}

ListFileEntry entryFromGridRow(const GridRow& row, std::string_view selected) {
  ListFileEntry e;
  // Stops one short of the last field, because the selection comes from the argument and not from
  // the row's own mark.
  for (int n = 1; n < ListFileEntry::kFields; ++n) e.field(n) = row[static_cast<size_t>(n - 1)];
  e.field(lfe::Selected) = std::string(selected);
  return e;
}

const GridRow& SecurityGrid::row(int r) const {
  if (r < 1 || r > rowCount()) raise(err::SubscriptOutOfRange);
  return rows_[static_cast<size_t>(r - 1)];
}

bool SecurityGrid::isHighlighted(int r) const { return markIsOn(row(r)[gridcol::S]); }

std::vector<int> SecurityGrid::highlightedRows() const {
  std::vector<int> out;
  for (int r = 1; r <= rowCount(); ++r)
    if (isHighlighted(r)) out.push_back(r);
  return out;
}

void SecurityGrid::setRows(std::vector<GridRow> rows) {
  rows_ = std::move(rows);
  for (GridRow& r : rows_)
    if (r[gridcol::S].empty()) r[gridcol::S] = kMarkOff;
  // The current row returns to the top, but the saved rows keep their old numbers, which may now
  // lie past the end; clickRow and restoreAfterHeaderClick bring them back into range before using
  // them.
  currentRow_ = rowSel_ = rows_.empty() ? 0 : 1;
  if (rowsReset) rowsReset();
}

void SecurityGrid::appendRows(const std::vector<GridRow>& rows) {
  std::vector<GridRow> all = std::move(rows_);
  all.insert(all.end(), rows.begin(), rows.end());
  const int current = currentRow_;
  setRows(std::move(all));
  // setRows has just moved the current row to 1. The old number still names the same row, since
  // the new ones were added behind it.
  if (current > 0) currentRow_ = rowSel_ = current;
}

void SecurityGrid::setCurrentRow(int r) {
  if (r < 1 || r > rowCount()) raise(err::SubscriptOutOfRange);
  currentRow_ = rowSel_ = r;
}

// Does no range check, so callers must pass a row from 1 to rowCount. An unchanged mark returns
// early, which spares the widget a repaint.
void SecurityGrid::setMark(int r, bool highlighted) {
  std::string& s = rows_[static_cast<size_t>(r - 1)][gridcol::S];
  const char* want = highlighted ? kMarkOn : kMarkOff;
  if (s == want) return;
  s = want;
  changed(r);
}

void SecurityGrid::sort(int column, int setting) {
  if (column < 0 || column >= gridcol::Count) raise(err::InvalidPropertyValue);
  const auto c = static_cast<size_t>(column);
  switch (setting) {
    case gridsort::NumericAscending:
    case gridsort::NumericDescending: {
      const bool down = setting == gridsort::NumericDescending;
      std::stable_sort(rows_.begin(), rows_.end(), [&](const GridRow& a, const GridRow& b) {
        const double x = val(a[c]), y = val(b[c]);
        // Descending swaps the operands instead of negating the result; a negated "less" would
        // call equal values ordered and break the sort's contract.
        return down ? y < x : x < y;
      });
      break;
    }
    case gridsort::TextAscending:
    case gridsort::TextDescending: {
      const bool down = setting == gridsort::TextDescending;
      std::stable_sort(rows_.begin(), rows_.end(), [&](const GridRow& a, const GridRow& b) {
        return down ? lessNoCase(b[c], a[c]) : lessNoCase(a[c], b[c]);
      });
      break;
    }
    default:
      raise(err::InvalidPropertyValue);
  }
  if (rowsReset) rowsReset();
}

void SecurityGrid::clickRow(int r, int shift) {
  if (r < 1 || r > rowCount()) return;
  if (shift == 0) {
    setCurrentRow(r);
    savedRow_ = r;
    savedRowSel_ = r;
    for (int i = 1; i <= rowCount(); ++i) setMark(i, i == r);
  } else if (shift == shiftkey::Shift) {
    savedRowSel_ = r;
    // Before any click the saved row is 0, so a first Shift click extends from row 1.
    savedRow_ = std::max(savedRow_, 1);
    if (savedRow_ > rowCount()) savedRow_ = rowCount();
    const int step = savedRowSel_ <= savedRow_ ? 1 : -1;
    // Walks from the clicked row to the saved one, whichever way that lies: saved 5 and clicked 2
    // marks 2, 3, 4, 5, while clicked 8 marks 8, 7, 6, 5. The test sits after the mark so that a
    // click on the saved row itself still marks it. Marks outside the range stay, and the saved
    // row does not move, so another Shift click extends from the same place.
    for (int i = savedRowSel_;; i += step) {
      setMark(i, true);
      if (i == savedRow_) break;
    }
    currentRow_ = savedRow_;
    rowSel_ = savedRowSel_;
  } else if (shift == shiftkey::Ctrl) {
    setCurrentRow(r);
    savedRow_ = savedRowSel_ = r;
    setMark(r, !isHighlighted(r));
  }
}

void SecurityGrid::clickHeader(int column) {
  if (rowCount() < 1) return;
  // One direction flag serves all columns, so clicking a different header also reverses the
  // direction.
  sortDescending_ = !sortDescending_;
  int sortColumn = column;
  int setting = sortDescending_ ? gridsort::TextDescending : gridsort::TextAscending;
  if (column == gridcol::StartDate || column == gridcol::EndDate) {
    sortColumn = column == gridcol::StartDate ? gridcol::JDS : gridcol::JDE;
    setting = sortDescending_ ? gridsort::NumericDescending : gridsort::NumericAscending;
  }
  sort(sortColumn, setting);
  // Saves the column actually sorted, not the one clicked: a first click on End Date stores 12 and
  // 4, which ApplySavedGridSort can pass straight to sort.
  SaveSetting("File", "GridSortCol", std::to_string(sortColumn));
  SaveSetting("File", "GridSortType", std::to_string(setting));
}

void SecurityGrid::restoreAfterHeaderClick() {
  // Also keeps std::clamp valid, as its upper bound must not be below 1.
  if (rowCount() < 1) return;
  savedRow_ = std::clamp(savedRow_, 1, rowCount());
  savedRowSel_ = std::clamp(savedRowSel_, 1, rowCount());
  currentRow_ = savedRow_;
  rowSel_ = savedRowSel_;
}

void SecurityGrid::ApplySavedGridSort() {
  if (savedSortApplied_) return;
  // Set before the work, so an empty grid or a failed sort also uses up this listing's one
  // attempt.
  savedSortApplied_ = true;
  const double column = GetSettingNumber("File", "GridSortCol", 0);
  const double setting = GetSettingNumber("File", "GridSortType", 5);
  if (column <= -1 || setting <= -1 || rowCount() < 1) return;
  try {
    sort(static_cast<int>(column), static_cast<int>(setting));
  } catch (...) {
    // A saved sort the grid cannot apply leaves the listing's order.
  }
}

void SecurityGrid::deselectCurrent() {
  if (currentRow_ < 1) return;
  savedRow_ = currentRow_;
  savedRowSel_ = rowSel_;
  setMark(currentRow_, false);
}

void SecurityGrid::selectAll() {
  // Remembers the position before the current row moves to the end, so a later Shift click extends
  // from where the user was.
  savedRow_ = currentRow_;
  savedRowSel_ = rowSel_;
  for (int i = 1; i <= rowCount(); ++i) setMark(i, true);
  if (rowCount() > 0) currentRow_ = rowSel_ = rowCount();
}

void SecurityGrid::deselectAll() {
  savedRow_ = currentRow_;
  savedRowSel_ = rowSel_;
  for (int i = 1; i <= rowCount(); ++i) setMark(i, false);
}

}  // namespace hv
