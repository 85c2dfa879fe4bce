// The securities found in a folder, as the catalog merges its listers' rows
// and the Open dialog shows them: rows 1 to n, one per security, of 15 text
// columns numbered 0 to 14. The empty table has the single row 0 (all
// texts empty); callers tell it by ubound() below 1.
#pragma once

#include <string>
#include <vector>

#include "base/runtime_error.h"

namespace hv {

// Column numbers of a DirectoryTable row.
namespace dircol {
inline constexpr int Unused = 0;
inline constexpr int Security = 1;   // display name (a placeholder or the symbol when the product has none)
inline constexpr int Type = 2;       // product-specific type text
inline constexpr int Expiry = 3;     // futures expiry
inline constexpr int Symbol = 4;
inline constexpr int StartDate = 5;  // "dd-mmm-yyyy" or empty
inline constexpr int EndDate = 6;    // "dd-mmm-yyyy" or empty
inline constexpr int FilePath = 7;   // the data's folder, ending with the separator
inline constexpr int Format = 8;     // data-source code
inline constexpr int FileName = 9;   // file name (or name pattern) inside the folder
inline constexpr int RL = 10;        // product value handed on as load-request item 13
inline constexpr int E = 11;         // product value handed on as load-request item 14
inline constexpr int JDS = 12;       // not filled by the listers
inline constexpr int JDE = 13;       // not filled by the listers
inline constexpr int S = 14;         // not filled by the listers
inline constexpr int Count = 15;
}  // namespace dircol

class DirectoryTable {
 public:
  DirectoryTable() : cells_(dircol::Count) {}

  // The highest row number: n, or 0 for the empty table.
  int ubound() const { return static_cast<int>(cells_.size() / dircol::Count) - 1; }
  bool isEmpty() const { return ubound() < 1; }

  // Rows 0 to rows, keeping the texts of the rows that remain; new rows are
  // empty. Below 0 counts as 0.
  void resize(int rows) { cells_.resize(static_cast<size_t>((rows < 0 ? 0 : rows) + 1) * dircol::Count); }
  // Back to the empty table.
  void clear() { *this = DirectoryTable(); }

  // A cell; a row or column out of range raises error 9.
  std::string& at(int row, int column) { return cells_[index(row, column)]; }
  const std::string& at(int row, int column) const { return cells_[index(row, column)]; }

  bool operator==(const DirectoryTable&) const = default;

 private:
  size_t index(int row, int column) const {
    if (row < 0 || row > ubound() || column < 0 || column >= dircol::Count) raise(err::SubscriptOutOfRange);
    return static_cast<size_t>(row) * dircol::Count + static_cast<size_t>(column);
  }
  std::vector<std::string> cells_;  // row-major, rows 0..n
};

}  // namespace hv
