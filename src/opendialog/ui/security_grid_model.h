// The security grid's rows shown in a table view: cell texts, the light
// grey of highlighted rows and the headers of the grid's format. A change
// of marks repaints only the rows it touched.
#pragma once

#include <QAbstractTableModel>

#include "opendialog/security_grid.h"

namespace hv {

class SecurityGridModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  explicit SecurityGridModel(SecurityGrid& grid, QObject* parent = nullptr);
  ~SecurityGridModel() override;

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 private:
  SecurityGrid& grid_;
  std::vector<QString> headers_;
};

// The background of a highlighted row (&HC0C0C0).
inline constexpr unsigned kHighlightColor = 0xC0C0C0;

}  // namespace hv
