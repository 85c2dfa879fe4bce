/*
 * Adapts a SecurityGrid to Qt's model interface: a view pulls texts, highlights and headers from
 * here, and the grid's two callbacks push changes out as model signals. Grid rows count from 1,
 * model rows from 0.
 */
#include "opendialog/ui/security_grid_model.h"

#include <QColor>

namespace hv {

SecurityGridModel::SecurityGridModel(SecurityGrid& grid, QObject* parent) : QAbstractTableModel(parent), grid_(grid) {
  for (const GridColumnFormat& f : gridColumnFormats()) headers_.push_back(QString::fromStdString(f.header));
  // Grid row 5 is reported as model row 4, over its full width because a highlight colours every
  // cell.
  grid_.rowChanged = [this](int r) { emit dataChanged(index(r - 1, 0), index(r - 1, gridcol::Count - 1)); };
  grid_.rowsReset = [this] {
    beginResetModel();
    endResetModel();
  };
}

SecurityGridModel::~SecurityGridModel() {
  // The callbacks capture this, so they are cleared before the model goes; the grid must outlive
  // the model.
  grid_.rowChanged = nullptr;
  grid_.rowsReset = nullptr;
}

// Cells have no children, so a valid parent has no rows.
int SecurityGridModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : grid_.rowCount(); }

int SecurityGridModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : gridcol::Count; }

QVariant SecurityGridModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= grid_.rowCount()) return {};
  const int r = index.row() + 1;
  if (role == Qt::DisplayRole) return QString::fromStdString(grid_.cell(r, index.column()));
  if (role == Qt::BackgroundRole && grid_.isHighlighted(r)) return QColor(QRgb(kHighlightColor));
  if (role == Qt::TextAlignmentRole) return int(Qt::AlignLeft | Qt::AlignVCenter);
  return {};
}

QVariant SecurityGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
      section < static_cast<int>(headers_.size()))
    return headers_[static_cast<size_t>(section)];
  if (orientation == Qt::Horizontal && role == Qt::TextAlignmentRole) return int(Qt::AlignLeft | Qt::AlignVCenter);
  return {};
}

}  // namespace hv
