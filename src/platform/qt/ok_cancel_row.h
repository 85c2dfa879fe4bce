// The row of OK and Cancel buttons at the foot of a small dialog: pushed to
// the right, OK the default button, each carrying the object name its dialog
// documents.
#pragma once

#include <QHBoxLayout>
#include <QPushButton>

namespace hv {

struct OkCancelRow {
  QHBoxLayout* layout;
  QPushButton* ok;
  QPushButton* cancel;
};

inline OkCancelRow makeOkCancelRow(QWidget* dialog, const char* okName, const char* cancelName) {
  OkCancelRow row{new QHBoxLayout, new QPushButton("OK", dialog), new QPushButton("Cancel", dialog)};
  row.ok->setObjectName(okName);
  row.ok->setDefault(true);
  row.cancel->setObjectName(cancelName);
  row.layout->addStretch();
  row.layout->addWidget(row.ok);
  row.layout->addWidget(row.cancel);
  return row;
}

}  // namespace hv
