// frmASCIIDefine, "Define ASCII File Formats": the user's ASCII price-file
// definitions, one per file extension and folder, with the column layout,
// delimiter, start row and date and time formats of each, and the first
// lines of a matching price file as a sample. The dialog edits a working
// copy (ASCIIDefinitionEditor); Save/C&lose writes ASCIIDef.txt and mends the
// recently-opened list and the favourites for deleted definitions, Cancel
// changes no file. The Open dialog shows it modally and lists its folder
// again afterwards.
#pragma once

#include <QDialog>
#include <functional>
#include <optional>
#include <utility>
#include <string>

#include "opendialog/ascii_definition_editor.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QTextEdit;

namespace hv {

class ASCIIDefinitionsDialog : public QDialog {
  Q_OBJECT
 public:
  // Asks for a new definition's extension (the program's InputForm): the
  // text typed, or "Cancel".
  using AskExtension = std::function<std::string(QWidget* owner)>;

  // The drive and folder lists start at startFolder until a definition is
  // shown.
  ASCIIDefinitionsDialog(QWidget* owner, AskExtension askExtension, const std::string& startFolder);

  void Form_Load();
  void cmdAdd_Click();
  void cmdDelete_Click();
  void cmdClose_Click();
  void Command1_Click();
  void UpdateAllItemsFromASCIIType();
  void PlaceAllIntoASCIIType();
  void FindASampleOfASCII();

  // The folder list's path and moving it (error 76 for a missing folder).
  std::string dirPath() const { return dirPath_; }
  void setDirPath(const std::string& path);

  const ASCIIDefinitionEditor& editor() const { return editor_; }
  // The sample frame's caption ("Sample File [f] Contents from " and the
  // folder), shown wrapped over the sample.
  QString sampleCaption() const;

  // Leaving the dialog, by any way, empties the table: the Open dialog reads
  // ASCIIDef.txt afresh.
  void done(int result) override;

 private:
  void buildControls();
  void fillDriveList();
  void fillDirList();
  void Drive1_Change();
  void syncDriveToFolder();
  void Dir1_Change();
  void spinStartRow(int step);
  ASCIIType controlValues() const;
  void showDefaults();
  void showDefinition(const ASCIIType& d);
  void setSampleCaption(const QString& caption);

  AskExtension askExtension_;
  ASCIIDefinitionEditor editor_;
  std::string dirPath_;
  // The drive and folder of the definition shown when its folder could not
  // be shown: stored in place of the lists' until the user moves them.
  std::optional<std::pair<std::string, std::string>> unshownLocation_;
  bool UpdatingItems = false;
  bool SkipTypeClick = false;

  QComboBox* ComboType = nullptr;
  QPushButton* cmdAdd = nullptr;
  QPushButton* cmdDelete = nullptr;
  QPushButton* cmdClose = nullptr;
  QPushButton* cmdCancel = nullptr;
  QPushButton* Command1 = nullptr;
  QComboBox* Drive1 = nullptr;
  QListWidget* Dir1 = nullptr;
  QCheckBox* chkInclude = nullptr;
  QComboBox* ComboOrder[kASCIIColumnCount] = {};
  QComboBox* ComboDelimiter = nullptr;
  QCheckBox* chkAsOne = nullptr;
  QLabel* lblStartRow = nullptr;
  QComboBox* ComboDateFormat = nullptr;
  QComboBox* ComboTimeFormat = nullptr;
  QGroupBox* Frame3 = nullptr;
  QLabel* Frame3Caption = nullptr;
  QTextEdit* RichTextBox1 = nullptr;
};

// cmdDefineASCII's dialog: shown modally over the Open dialog (owner), from
// the folder the Open dialog shows.
void showASCIIDefinitionsDialog(QWidget* owner, const ASCIIDefinitionsDialog::AskExtension& askExtension);

}  // namespace hv
