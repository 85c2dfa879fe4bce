/*
 * Edits a set of ASCII format definitions held in editor_, one of them on show at a time.
 * showDefinition turns the selected definition's text fields into control states, and
 * controlValues turns the controls back into fields for PlaceAllIntoASCIIType to store. Two flags
 * keep these directions apart: UpdatingItems mutes storing while code fills the controls, and
 * SkipTypeClick mutes the definition list's handler while code changes that list. A folder change
 * goes through setDirPath, which refills the folder list and looks for a new sample. Form_Load has
 * to run between construction and exec(), because the constructor reads no definitions.
 */
#include "opendialog/ui/ascii_definitions_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStorageInfo>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

#include "base/paths.h"
#include "base/runtime_error.h"
#include "base/text.h"
#include "opendialog/ui/load_window.h"
#include "platform/error_reporting.h"
#include "platform/message_box.h"
#include "platform/qt/qt_help.h"

namespace hv {

namespace {

constexpr int kInvalidPropertyValue = 380;

// N is deduced from the array, so no separate count can disagree with it. controlValues stores an
// entry's position, not its text, so reordering a table changes what already stored definitions
// mean.
template <size_t N>
QComboBox* listOf(QWidget* parent, const char* name, const char* const (&items)[N]) {
  auto* c = new QComboBox(parent);
  c->setObjectName(name);
  for (const char* i : items) c->addItem(i);
  return c;
}

// The entry a field's numeric value selects; error 380 when the list has no
// such entry (a value from an edited ASCIIDef.txt).
void showCode(QComboBox* list, const std::string& field) {
  const double v = val(field);
  // With 8 entries "7" selects the last one, while "8", "-1" and "2.5" raise. The test comes
  // before the cast, so the cast only meets a whole number within the list.
  if (v != std::floor(v) || v < 0 || v >= list->count()) raise(kInvalidPropertyValue);
  list->setCurrentIndex(static_cast<int>(v));
}

// Accepts just the two values controlValues writes for a check box, 0 and 1; anything else raises
// the same error as showCode.
void showCheck(QCheckBox* box, const std::string& field) {
  const double v = val(field);
  if (v != 0 && v != 1) raise(kInvalidPropertyValue);
  box->setChecked(v == 1);
}

// "/data/prices//" becomes "/data/prices", but "/" keeps its only character, so the root stays a
// valid folder. An empty path comes back empty, which setDirPath refuses.
std::string stripSeparator(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

}  // namespace

ASCIIDefinitionsDialog::ASCIIDefinitionsDialog(QWidget* owner, AskExtension askExtension,
                                               const std::string& startFolder)
    : QDialog(owner), askExtension_(std::move(askExtension)) {
  setObjectName("frmASCIIDefine");
  setWindowTitle("Define ASCII File Formats");
  // The controls must exist first: listing the drives and setting a folder both write straight
  // into them.
  buildControls();
  fillDriveList();
  try {
    // A missing start folder falls back to the home folder. If that is missing too, dirPath_ stays
    // empty and the dialog still opens.
    setDirPath(startFolder);
  } catch (...) {
    try {
      setDirPath(QDir::homePath().toStdString());
    } catch (...) {
    }
  }
  syncDriveToFolder();
}

// Signals are connected at the very end, because filling an empty combo box selects its first
// entry; connected earlier, that would start a store while other controls are still null.
void ASCIIDefinitionsDialog::buildControls() {
  auto* top = new QHBoxLayout;
  top->addWidget(new QLabel("File Extension:", this));
  ComboType = new QComboBox(this);
  ComboType->setObjectName("ComboType");
  ComboType->setMinimumWidth(90);
  top->addWidget(ComboType);
  cmdAdd = new QPushButton("&Add", this);
  cmdAdd->setObjectName("cmdAdd");
  cmdDelete = new QPushButton("&Delete", this);
  cmdDelete->setObjectName("cmdDelete");
  top->addWidget(cmdAdd);
  top->addWidget(cmdDelete);
  top->addStretch();

  auto* location = new QGroupBox("Location(s)", this);
  location->setObjectName("FrameLocation");
  Drive1 = new QComboBox(location);
  Drive1->setObjectName("Drive1");
  Dir1 = new QListWidget(location);
  Dir1->setObjectName("Dir1");
  chkInclude = new QCheckBox("Include Sub Folders", location);
  chkInclude->setObjectName("chkInclude");
  auto* locationLayout = new QVBoxLayout(location);
  locationLayout->addWidget(Drive1);
  locationLayout->addWidget(Dir1);
  locationLayout->addWidget(chkInclude);

  auto* format = new QGroupBox(" Internal File Format ", this);
  format->setObjectName("FrameFormat");
  auto* columns = new QHBoxLayout;
  columns->setSpacing(2);
  for (int i = 0; i < kASCIIColumnCount; ++i) {
    if (i > 0) columns->addWidget(new QLabel(",", format));
    ComboOrder[i] = listOf(format, "ComboOrder", kASCIIColumnTexts);
    columns->addWidget(ComboOrder[i]);
  }
  ComboDelimiter = listOf(format, "ComboDelimiter", kASCIIDelimiterTexts);
  chkAsOne = new QCheckBox("Treat consecutive delimiters as one:", format);
  chkAsOne->setObjectName("chkAsOne");
  chkAsOne->setLayoutDirection(Qt::RightToLeft);
  lblStartRow = new QLabel("1", format);
  lblStartRow->setObjectName("lblStartRow");
  lblStartRow->setFrameShape(QFrame::Panel);
  lblStartRow->setFrameShadow(QFrame::Sunken);
  lblStartRow->setMinimumWidth(50);
  auto* upDown = new QWidget(format);
  upDown->setObjectName("UpDown1");
  auto* up = new QToolButton(upDown);
  up->setObjectName("UpDown1Up");
  up->setArrowType(Qt::UpArrow);
  auto* down = new QToolButton(upDown);
  down->setObjectName("UpDown1Down");
  down->setArrowType(Qt::DownArrow);
  // With the size hints ignored, the two arrows share the fixed size given to their holder below.
  // A row height of 24 makes the holder 18 wide and 24 high, so each arrow gets a height of 12.
  up->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
  down->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
  auto* arrows = new QVBoxLayout(upDown);
  arrows->setContentsMargins(0, 0, 0, 0);
  arrows->setSpacing(0);
  arrows->addWidget(up);
  arrows->addWidget(down);
  ComboDateFormat = listOf(format, "ComboDateFormat", kASCIIDateFormatTexts);
  ComboTimeFormat = listOf(format, "ComboTimeFormat", kASCIITimeFormatTexts);

  auto* options = new QGridLayout;
  options->addWidget(new QLabel("Delimiter:", format), 0, 0);
  options->addWidget(ComboDelimiter, 0, 1);
  options->addWidget(chkAsOne, 0, 2, Qt::AlignLeft);
  auto* startRow = new QHBoxLayout;
  startRow->addWidget(lblStartRow);
  startRow->addWidget(upDown);
  startRow->addStretch();
  options->addWidget(new QLabel("Start load from row: ", format), 1, 0);
  options->addLayout(startRow, 1, 1);
  options->addWidget(new QLabel("Date Format:", format), 0, 4);
  options->addWidget(ComboDateFormat, 0, 5);
  options->addWidget(new QLabel("Time Format:", format), 1, 4);
  options->addWidget(ComboTimeFormat, 1, 5);
  // Column 3 holds no widget. It takes the spare width, which pushes the date and time lists to
  // the right, and keeps at least 24 pixels between the two groups.
  options->setColumnStretch(3, 1);
  options->setColumnMinimumWidth(3, 24);
  // The start row's box and arrows as high as a list.
  const int rowHeight = ComboDelimiter->sizeHint().height();
  lblStartRow->setFixedHeight(rowHeight);
  upDown->setFixedSize(rowHeight * 3 / 4, rowHeight);
  auto* formatLayout = new QVBoxLayout(format);
  formatLayout->addLayout(columns);
  formatLayout->addLayout(options);

  // The frame's caption names the file and its folder, which may be long:
  // it is a label inside the frame that wraps (a group box's own title
  // would be cut at the frame's edge).
  Frame3 = new QGroupBox(this);
  Frame3->setObjectName("Frame3");
  Frame3Caption = new QLabel(Frame3);
  Frame3Caption->setObjectName("Frame3Caption");
  Frame3Caption->setWordWrap(true);
  // Plain text keeps a file or folder name with markup characters in it from being read as rich
  // text.
  Frame3Caption->setTextFormat(Qt::PlainText);
  setSampleCaption("Sample File Contents from Selected Folder ");
  RichTextBox1 = new QTextEdit(Frame3);
  RichTextBox1->setObjectName("RichTextBox1");
  RichTextBox1->setReadOnly(true);
  RichTextBox1->setAcceptRichText(false);
  RichTextBox1->setLineWrapMode(QTextEdit::NoWrap);
  RichTextBox1->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  // The sample must not widen the dialog.
  Frame3->setMinimumWidth(240);
  Frame3->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  auto* sampleLayout = new QVBoxLayout(Frame3);
  sampleLayout->addWidget(Frame3Caption);
  sampleLayout->addWidget(RichTextBox1, 1);

  Command1 = new QPushButton("Help", this);
  Command1->setObjectName("Command1");
  cmdClose = new QPushButton("Save/C&lose", this);
  cmdClose->setObjectName("cmdClose");
  cmdCancel = new QPushButton("&Cancel", this);
  cmdCancel->setObjectName("cmdCancel");
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(Command1);
  buttons->addStretch();
  buttons->addWidget(cmdClose);
  buttons->addWidget(cmdCancel);

  auto* middle = new QHBoxLayout;
  middle->addWidget(location, 1);
  middle->addWidget(Frame3, 2);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(format);
  layout->addLayout(middle, 1);
  layout->addLayout(buttons);
  resize(760, 560);

  connect(cmdAdd, &QPushButton::clicked, this, &ASCIIDefinitionsDialog::cmdAdd_Click);
  connect(cmdDelete, &QPushButton::clicked, this, &ASCIIDefinitionsDialog::cmdDelete_Click);
  connect(cmdClose, &QPushButton::clicked, this, &ASCIIDefinitionsDialog::cmdClose_Click);
  connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(Command1, &QPushButton::clicked, this, &ASCIIDefinitionsDialog::Command1_Click);
  connect(up, &QToolButton::clicked, this, [this] { spinStartRow(1); });
  connect(down, &QToolButton::clicked, this, [this] { spinStartRow(-1); });
  // activated fires for a pick by the user and not for setCurrentIndex, so syncDriveToFolder
  // cannot send the folder back to a drive's root. It also fires when the current drive is picked
  // again.
  connect(Drive1, &QComboBox::activated, this, [this] { Drive1_Change(); });
  connect(Dir1, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
    // Copied out before the move, because setDirPath clears the list and that deletes the item.
    const std::string path = item->data(Qt::UserRole).toString().toStdString();
    guarded("frmASCIIDefine: Dir1_Change: ", [&] {
      setDirPath(path);
      syncDriveToFolder();
    });
  });
  // Picking another definition first stores the controls into the one
  // shown until now, then shows the new one.
  connect(ComboType, &QComboBox::currentIndexChanged, this, [this](int index) {
    // Adding the first entry or removing the current one changes the index as well. Those changes
    // come from code that updates the editor and the controls itself.
    if (SkipTypeClick) return;
    PlaceAllIntoASCIIType();
    guarded("frmASCIIDefine: ComboType_Click: ", [&] { editor_.select(index); });
    UpdateAllItemsFromASCIIType();
  });
  // Every change of a control reaches the definition shown at once.
  auto store = [this] { PlaceAllIntoASCIIType(); };
  // These signals also fire when code sets a control, which is why filling needs UpdatingItems.
  // The start row is a label without such a signal, so spinStartRow stores by itself.
  for (QComboBox* c : ComboOrder) connect(c, &QComboBox::currentIndexChanged, this, store);
  for (QComboBox* c : {ComboDelimiter, ComboDateFormat, ComboTimeFormat})
    connect(c, &QComboBox::currentIndexChanged, this, store);
  connect(chkInclude, &QCheckBox::toggled, this, store);
  connect(chkAsOne, &QCheckBox::toggled, this, store);
}

void ASCIIDefinitionsDialog::Form_Load() {
  guarded("frmASCIIDefine: Form_Load: ", [&] {
    const bool was = UpdatingItems;
    UpdatingItems = true;  // no definition is read yet: nothing to store
    // Columns 0 to 6 get entries 1 to 7 in order, and any further column gets entry 0.
    for (int i = 0; i < kASCIIColumnCount; ++i) ComboOrder[i]->setCurrentIndex(i < 7 ? i + 1 : 0);
    ComboDelimiter->setCurrentIndex(0);
    ComboDateFormat->setCurrentIndex(0);
    ComboTimeFormat->setCurrentIndex(0);
    chkInclude->setChecked(true);
    chkAsOne->setChecked(true);
    lblStartRow->setText("1");
    UpdatingItems = was;
  });
  // ReadASCIITypefile
  editor_.read();
  // The first addItem selects row 0 by itself. Without the flag the handler would store the preset
  // values over a definition that was just read.
  SkipTypeClick = true;
  ComboType->clear();
  for (int i = 0; i < editor_.size(); ++i) ComboType->addItem(QString::fromStdString(editor_.extension(i)));
  ComboType->setCurrentIndex(editor_.selected());
  SkipTypeClick = false;
  // With no definitions the preset stays on the controls, so the first one added starts from it
  // rather than from showDefaults, which sets each column to entry 0.
  if (editor_.size() > 0) UpdateAllItemsFromASCIIType();
}

// Builds a complete record in the form showDefinition reads back: lists as zero-based positions,
// so a third entry gives "2", and check boxes as "1" or "0".
ASCIIType ASCIIDefinitionsDialog::controlValues() const {
  ASCIIType v;
  v[adf::Drive] = unshownLocation_ ? unshownLocation_->first : Drive1->currentText().toStdString();
  v[adf::Folder] = unshownLocation_ ? unshownLocation_->second : dirPath_;
  v[adf::IncludeSubFolders] = chkInclude->isChecked() ? "1" : "0";
  for (int i = 0; i < kASCIIColumnCount; ++i) v[adf::Column1 + i] = std::to_string(ComboOrder[i]->currentIndex());
  v[adf::Delimiter] = std::to_string(ComboDelimiter->currentIndex());
  // The text goes back as it stands, so a start row that was never stepped keeps its stored
  // spelling.
  v[adf::StartRow] = lblStartRow->text().toStdString();
  v[adf::DelimitersAsOne] = chkAsOne->isChecked() ? "1" : "0";
  v[adf::DateFormat] = std::to_string(ComboDateFormat->currentIndex());
  v[adf::TimeFormat] = std::to_string(ComboTimeFormat->currentIndex());
  return v;
}

// Each store replaces the whole record, so one made halfway through a filling would mix two
// definitions; hence the early return.
void ASCIIDefinitionsDialog::PlaceAllIntoASCIIType() {
  if (UpdatingItems) return;
  guarded("frmASCIIDefine: PlaceAllIntoASCIIType: ", [&] { editor_.store(controlValues()); });
}

// Used when no definition is selected. The drive and folder lists stay where they are.
void ASCIIDefinitionsDialog::showDefaults() {
  chkInclude->setChecked(true);
  for (QComboBox* c : ComboOrder) c->setCurrentIndex(0);
  ComboDelimiter->setCurrentIndex(0);
  lblStartRow->setText("1");
  chkAsOne->setChecked(true);
  ComboDateFormat->setCurrentIndex(0);
  ComboTimeFormat->setCurrentIndex(0);
}

// The caller must have set UpdatingItems. Otherwise setDirPath would store the controls, which
// still show the previous definition, into this one.
void ASCIIDefinitionsDialog::showDefinition(const ASCIIType& d) {
  // A folder that is gone (a drive not mounted) leaves the lists where they
  // were; the definition keeps its own drive and folder until the user picks
  // another, so editing another setting never moves it silently.
  unshownLocation_.reset();
  try {
    setDirPath(d[adf::Folder]);
    syncDriveToFolder();
  } catch (...) {
    // setDirPath refuses a missing folder before touching dirPath_, which therefore still names
    // the previous folder; controlValues must prefer this pair to it.
    unshownLocation_ = {d[adf::Drive], d[adf::Folder]};
  }
  showCheck(chkInclude, d[adf::IncludeSubFolders]);
  for (int i = 0; i < kASCIIColumnCount; ++i) showCode(ComboOrder[i], d[adf::Column1 + i]);
  showCode(ComboDelimiter, d[adf::Delimiter]);
  lblStartRow->setText(QString::fromStdString(d[adf::StartRow]));
  showCheck(chkAsOne, d[adf::DelimitersAsOne]);
  showCode(ComboDateFormat, d[adf::DateFormat]);
  showCode(ComboTimeFormat, d[adf::TimeFormat]);
}

void ASCIIDefinitionsDialog::UpdateAllItemsFromASCIIType() {
  UpdatingItems = true;
  const bool shown = guarded("frmASCIIDefine: UpdateAllItemsFromASCIIType: ", [&] {
    // A negative selection means there is no definition, and cast to size_t it would index far
    // outside the list.
    if (editor_.selected() < 0) showDefaults();
    else showDefinition(editor_.definitions()[static_cast<size_t>(editor_.selected())]);
  });
  UpdatingItems = false;
  // setDirPath has already searched when the folder could be shown. This search covers the other
  // cases: a folder that is gone, or defaults, which set no folder.
  if (shown) FindASampleOfASCII();
}

void ASCIIDefinitionsDialog::setSampleCaption(const QString& caption) {
  // A folder may break after any of its separators.
  QString shown = caption;
  // The zero-width space gives word wrap a place to break without a visible gap: "/a/b" grows from
  // 4 to 6 characters and looks the same.
  shown.replace('/', QStringLiteral("/\u200B"));
  Frame3Caption->setText(shown);
  Frame3Caption->setToolTip(caption);
}

// The tool tip keeps the caption without the inserted break characters, so callers get the plain
// text.
QString ASCIIDefinitionsDialog::sampleCaption() const { return Frame3Caption->toolTip(); }

// Searches the folder on show, dirPath_, which differs from the definition's own folder while
// unshownLocation_ is set.
void ASCIIDefinitionsDialog::FindASampleOfASCII() {
  guarded("frmASCIIDefine: FindASampleOfASCII: ", [&] {
    const std::string extension = editor_.selected() < 0 ? std::string() : editor_.extension(editor_.selected());
    const ASCIISample sample = findASCIISample(dirPath_, extension);
    const QString caption = QString::fromStdString(asciiSampleCaption(dirPath_, sample));
    setSampleCaption(caption);
    RichTextBox1->setPlainText(QString::fromStdString(sample.text));
  });
}

void ASCIIDefinitionsDialog::cmdAdd_Click() {
  guarded("frmASCIIDefine: cmdAdd_Click: ", [&] {
    // The definition on show must take the controls now, since adding moves the selection to the
    // new one.
    PlaceAllIntoASCIIType();
    // An empty std::function throws when called, so a dialog built without a prompt treats the
    // command as cancelled.
    const std::string typed = askExtension_ ? askExtension_(this) : std::string("Cancel");
    if (typed == "Cancel") return;
    const std::optional<std::string> extension = extensionFromInput(typed);
    if (!extension) {
      showMessageBox("Input Error", "The file type contains illegal characters. Please try again.");
      return;
    }
    // The controls stay as they are: the new definition takes them at the
    // next store.
    SkipTypeClick = true;
    // A row number in ComboType serves as an index into the editor, so both must grow together and
    // keep the same order.
    editor_.add(*extension);
    ComboType->addItem(QString::fromStdString(*extension));
    ComboType->setCurrentIndex(editor_.selected());
    SkipTypeClick = false;
    FindASampleOfASCII();
  });
  // Repeated outside the block for an error that leaves it while the flag is set; a flag left on
  // would stop the list from switching definitions.
  SkipTypeClick = false;
}

void ASCIIDefinitionsDialog::cmdDelete_Click() {
  guarded("frmASCIIDefine: cmdDelete_Click: ", [&] {
    PlaceAllIntoASCIIType();
    if (editor_.selected() < 0) {
      showMessageBox("Delete Error", "No item to delete.");
      return;
    }
    if (showMessageBox("Delete Implication Warning",
                       "Deleting a type will also delete any files using this type from your Favorites Folders "
                       "and Recently Loaded list. Do ytou wish to continue?",
                       MsgButtons::YesNo, MsgIcon::Warning) != MsgResult::Yes)
      return;
    // Removing the current row moves the list to a neighbour. Unmuted, the handler would store the
    // deleted definition's controls into whichever one is selected by then.
    SkipTypeClick = true;
    // Read before the removal, because removeSelected changes the selection and the list still
    // needs the old row.
    const int d = editor_.selected();
    editor_.removeSelected();
    ComboType->removeItem(d);
    ComboType->setCurrentIndex(editor_.selected());
    // The muted handler does not refresh the controls, so it is done here: the newly selected
    // definition, or the defaults after the last one is gone.
    UpdateAllItemsFromASCIIType();
    SkipTypeClick = false;
  });
  SkipTypeClick = false;
}

void ASCIIDefinitionsDialog::cmdClose_Click() {
  PlaceAllIntoASCIIType();
  const std::string problem = asciiDefinitionsSaveProblem(editor_.definitions());
  // A problem leaves the dialog open with the edits intact, and nothing is saved until the check
  // passes.
  if (!problem.empty()) {
    showMessageBox("ASCII Format Error:", problem);
    return;
  }
  editor_.save();
  accept();
}

void ASCIIDefinitionsDialog::Command1_Click() {
  guarded("frmASCIIDefine: Command1_Click: ", [&] {
    showHelp("hvgt.hlp", HelpCommand::Context, 1900);
    // Only the horizontal position changes, to the left edge. Without a parent just the dialog
    // itself moves.
    if (QWidget* owner = parentWidget()) owner->window()->move(0, owner->window()->y());
    move(0, y());
  });
}

// QDialog leads both accept() and reject() through here, so one override covers saving and
// cancelling.
void ASCIIDefinitionsDialog::done(int result) {
  asciiTypeTable().clear();
  QDialog::done(result);
}

// ------------------------------------------------------------ drive and folder

void ASCIIDefinitionsDialog::fillDriveList() {
  QStringList roots;
  for (const QStorageInfo& s : QStorageInfo::mountedVolumes())
    if (s.isValid() && s.isReady() && QFileInfo(s.rootPath()).isDir()) roots << s.rootPath();
  // The root is added even if the system did not report it, so an absolute folder has at least one
  // entry that holds it; removeDuplicates drops the second copy.
  roots << "/";
  roots.removeDuplicates();
  roots.sort();
  const QSignalBlocker block(Drive1);
  Drive1->clear();
  Drive1->addItems(roots);
}

void ASCIIDefinitionsDialog::Drive1_Change() {
  try {
    setDirPath(Drive1->currentText().toStdString());
  } catch (...) {
    showMessageBox("Drive Error", "Drive Unavailable");
    // The failed move left dirPath_ alone, so this puts the drive list back to the folder still
    // shown.
    syncDriveToFolder();
  }
}

void ASCIIDefinitionsDialog::syncDriveToFolder() {
  // The drive list shows the deepest mount point that holds the folder.
  const QSignalBlocker block(Drive1);
  int best = -1;
  for (int i = 0; i < Drive1->count(); ++i) {
    const std::string root = Drive1->itemText(i).toStdString();
    // For "/media/usb/prices", the entries "/", "/media" and "/media/usb" all match and the
    // longest wins. The separators keep "/media/usb" from claiming "/media/usb2".
    if (istartsWith(addSeparator(dirPath_), addSeparator(root)) &&
        (best < 0 || Drive1->itemText(best).size() < static_cast<int>(root.size())))
      best = i;
  }
  if (best >= 0) Drive1->setCurrentIndex(best);
}

void ASCIIDefinitionsDialog::setDirPath(const std::string& path) {
  const std::string p = stripSeparator(path);
  // Checked before anything changes, so callers that catch the error still have the old folder,
  // list and sample.
  if (p.empty() || !folderExists(p)) hv::raise(err::PathNotFound);
  dirPath_ = p;
  // Outside a filling, a successful move replaces the location kept for a missing folder. This
  // must precede Dir1_Change, whose store would otherwise write the old location again.
  if (!UpdatingItems) unshownLocation_.reset();
  fillDirList();
  Dir1_Change();
}

// Lists the path from the root down, then the folder's subfolders. "/data/prices" gives "/",
// "data" indented by 2 spaces, "prices" by 4 and its subfolders by 6.
void ASCIIDefinitionsDialog::fillDirList() {
  Dir1->clear();
  const QString path = QString::fromStdString(dirPath_);
  auto add = [this](const QString& text, const QString& full, int depth) {
    auto* item = new QListWidgetItem(QString(depth * 2, ' ') + text, Dir1);
    // The visible text is an indented single name, so the full path travels with the item for the
    // activation handler.
    item->setData(Qt::UserRole, full);
  };
  add("/", "/", 0);
  // Stays empty for the root folder, so a subfolder there becomes "/etc" and not "//etc".
  QString at;
  int depth = 1;
  for (const QString& part : path.split('/', Qt::SkipEmptyParts)) {
    at += '/' + part;
    add(part, at, depth++);
  }
  // At this point the last row is the folder itself; once the subfolders are added it no longer
  // is.
  Dir1->setCurrentRow(Dir1->count() - 1);
  for (const QString& s : QDir(path).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase))
    add(s, at + '/' + s, depth);
}

void ASCIIDefinitionsDialog::Dir1_Change() {
  FindASampleOfASCII();
  PlaceAllIntoASCIIType();
}

void ASCIIDefinitionsDialog::spinStartRow(int step) {
  const double shown = val(lblStartRow->text().toStdString());
  // Stepping up has no limit, while stepping down stops at 1: "2" becomes "1", and "1" stays.
  if (step > 0) lblStartRow->setText(QString::fromStdString(formatGeneral(shown + 1)));
  else if (shown > 1) lblStartRow->setText(QString::fromStdString(formatGeneral(shown - 1)));
  PlaceAllIntoASCIIType();
}

void showASCIIDefinitionsDialog(QWidget* owner, const ASCIIDefinitionsDialog::AskExtension& askExtension) {
  std::string start = QDir::homePath().toStdString();
  // The cast gives null for no owner or another kind of window, and the home folder then stands.
  if (auto* open = qobject_cast<LoadWindow*>(owner)) start = open->dirPath();
  ASCIIDefinitionsDialog dialog(owner, askExtension, start);
  // Modal to the Open dialog (the frame is disabled meanwhile), so the help
  // window it opens can still be read and closed.
  if (owner) dialog.setWindowModality(Qt::WindowModal);
  dialog.Form_Load();
  // Blocks until the dialog is left, so the caller can read the definitions again as soon as this
  // returns.
  dialog.exec();
}

}  // namespace hv
