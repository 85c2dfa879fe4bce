// The chart's export to a comma-separated file ("&Export...").
#include <QApplication>
#include <QFileDialog>

#include "base/paths.h"
#include "chart/ui/chart_window.h"
#include "interaction/csv_export.h"
#include "interaction/ui/chart_interaction.h"
#include "platform/error_reporting.h"
#include "platform/message_box.h"

namespace hv {

namespace {

// Gives an empty string on cancel, which the command takes as the end of the export.
QString chooseWithDialog(QWidget* owner) {
  QFileDialog dialog(owner, "Export Data", QString(), "*.csv *.CSV");
  dialog.setObjectName("dlgFile");
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().first();
}

ExportFileChooser& exportChooser() {
  static ExportFileChooser chooser = chooseWithDialog;
  return chooser;
}

}  // namespace

// Returns the chooser that was in force, so that a caller can put it back later. An empty chooser
// brings the standard dialog back.
ExportFileChooser installExportFileChooser(ExportFileChooser chooser) {
  ExportFileChooser old = std::move(exportChooser());
  exportChooser() = chooser ? std::move(chooser) : ExportFileChooser(chooseWithDialog);
  return old;
}

void ChartInteraction::mnuFileExport_Click() {
  if (!chart_ || chart_->isClosed()) return;
  // The dialog and the message box run their own event loops, in which the chart may be closed or
  // deleted; the guarded pointer is therefore tested again after each of them.
  QPointer<Chart> chart(chart_);
  // The hourglass only once the dialog has closed.
  const QString chosen = exportChooser()(chart->window());
  if (chosen.isEmpty() || !chart || chart->isClosed()) return;
  bool appended = false;
  const std::string path = exportFileName(chosen.toStdString(), &appended);
  // The dialog asked about the name chosen, not about the one with ".csv"
  // added.
  if (appended && fileExists(path) &&
      showMessageBox("Export Data", path + " already exists.\r\nDo you want to replace it?", MsgButtons::YesNo,
                     MsgIcon::Warning) != MsgResult::Yes)
    return;
  if (!chart || chart->isClosed()) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  guarded("Chart: mnuFileExport_Click", [&] {
    // Takes the hourglass away when the guarded block ends, also when preparing or writing throws.
    // Each override cursor set needs exactly one restore, or the application keeps it.
    struct Pointer {
      ~Pointer() { QApplication::restoreOverrideCursor(); }
    } pointer;
    // Comes before the writing, which takes its data from the same document.
    prepareExport(chart->document());
    writeExportFile(chart->document(), path);
  });
}

}  // namespace hv
