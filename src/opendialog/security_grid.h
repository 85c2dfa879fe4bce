// The Open dialog's security grid without its widget: one row per security
// with the 14 text cells of the columns below, the highlight marks, the
// sorts and the click rules. Rows are numbered from 1 (row 0 is the
// widget's header). The widget shows the rows through a model and repaints
// only the rows that rowChanged names.
//
// A row is highlighted when its S cell reads "-1"; "0" or an empty cell is
// not highlighted.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "data/directory_table.h"
#include "opendialog/list_file_entry.h"

namespace hv {

namespace gridcol {
inline constexpr int Security = 0;
inline constexpr int Type = 1;
inline constexpr int Expiry = 2;
inline constexpr int Symbol = 3;
inline constexpr int StartDate = 4;
inline constexpr int EndDate = 5;
inline constexpr int FilePath = 6;
inline constexpr int Format = 7;
inline constexpr int FileName = 8;
inline constexpr int RL = 9;
inline constexpr int E = 10;
inline constexpr int JDS = 11;  // Start Date as a day number
inline constexpr int JDE = 12;  // End Date as a day number
inline constexpr int S = 13;    // highlight mark
inline constexpr int Count = 14;
}  // namespace gridcol

using GridRow = std::array<std::string, gridcol::Count>;

// The grid's format text: the headers, each after "<" (left aligned),
// padded with the blanks that set the first column widths.
extern const char* const kGridFormat;
// The header of each column and its width in characters (the padded
// header) as the format text gives them.
struct GridColumnFormat {
  std::string header;
  int widthChars;
};
std::vector<GridColumnFormat> gridColumnFormats();

// Days from 1 January 1700 to the date the text names, in decimal; the
// empty text when the text is empty or no date.
std::string dayNumberText(std::string_view dateText);

// A folder listing's row: DirectoryTable columns 1 to 11, the day numbers
// of columns 5 and 6, and the mark "0".
GridRow gridRowFromListing(const DirectoryTable& table, int row);
// The listed rows 1 to n, ending at the first row without a name.
std::vector<GridRow> gridRowsFromListing(const DirectoryTable& table);
// A list file record as a grid row (fields 1 to 14 are columns 0 to 13).
GridRow gridRowFromEntry(const ListFileEntry& entry);
// A grid row as a list file entry with the given selection field.
ListFileEntry entryFromGridRow(const GridRow& row, std::string_view selected);

// Grid sort settings.
namespace gridsort {
inline constexpr int NumericAscending = 3;
inline constexpr int NumericDescending = 4;
inline constexpr int TextAscending = 5;   // letter case ignored
inline constexpr int TextDescending = 6;
}  // namespace gridsort

// Keyboard shift state of a click: the sum of these.
namespace shiftkey {
inline constexpr int Shift = 1;
inline constexpr int Ctrl = 2;
inline constexpr int Alt = 4;
}  // namespace shiftkey

class SecurityGrid {
 public:
  // Called with each row whose cells or mark changed (1-based); a reset of
  // every row calls rowsReset instead.
  std::function<void(int row)> rowChanged;
  std::function<void()> rowsReset;

  int rowCount() const { return static_cast<int>(rows_.size()); }  // data rows
  const GridRow& row(int r) const;
  const std::string& cell(int r, int column) const { return row(r).at(static_cast<size_t>(column)); }
  bool isHighlighted(int r) const;
  std::vector<int> highlightedRows() const;

  // Replaces every row (marks as given; an empty mark counts as "0").
  void setRows(std::vector<GridRow> rows);
  void clear() { setRows({}); }
  // Appends rows at the end.
  void appendRows(const std::vector<GridRow>& rows);

  // The current row (0 when there is none) and the selection end row.
  int currentRow() const { return currentRow_; }
  int selectionEndRow() const { return rowSel_; }
  void setCurrentRow(int r);

  // Orders all rows by one column: numeric (by the number the text begins
  // with) or text without regard to letter case; rows that compare equal
  // keep their order. Marks move with their rows.
  void sort(int column, int setting);

  // A left click on a data row with the shift state: plain click highlights
  // that row alone; Shift highlights from the previous click's row to it;
  // Ctrl toggles it; any other state does nothing.
  void clickRow(int r, int shift);
  // A click on a column header: flips the direction (the first click sorts
  // descending), sorts the Start and End Date columns by their day numbers
  // and every other column as text, and saves "File"/"GridSortCol" and
  // "GridSortType".
  void clickHeader(int column);
  // The header click's release: the remembered rows become the current rows
  // again (at least row 1).
  void restoreAfterHeaderClick();
  // Applies the saved sort once after each listing (markListed); later
  // calls change nothing until the next listing. A saved column or setting
  // below 0 applies no sort.
  void ApplySavedGridSort();
  // keepListedOrder: a listing whose order the user chose (the TeleChart 2000
  // v4 selection) is not re-sorted by the saved sort.
  void markListed(bool keepListedOrder = false) { savedSortApplied_ = keepListedOrder; }

  // The pop-up menu's highlighting commands.
  void deselectCurrent();
  void selectAll();
  void deselectAll();

  int savedRow() const { return savedRow_; }

 private:
  void setMark(int r, bool highlighted);
  void changed(int r) {
    if (rowChanged) rowChanged(r);
  }
  std::vector<GridRow> rows_;
  int currentRow_ = 0;
  int rowSel_ = 0;
  int savedRow_ = 0;
  int savedRowSel_ = 0;
  bool sortDescending_ = false;
  bool savedSortApplied_ = false;
};

}  // namespace hv
