/*
 * Builds two small name-entry dialogs in code and carries an accepted name into the folder list
 * that the caller passes by reference. The Accept button and Enter in the name box both run
 * Command2_Click, which calls the shared add or rename function and closes the dialog when that
 * function reports success. The outcome stays in added_ or renamed_ for the caller to read
 * afterwards. The dialogs keep a reference and no copy, so the list has to outlive them.
 */
#include "opendialog/ui/favorites_dialogs.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <functional>

#include "base/runtime_error.h"
#include "base/twips.h"
#include "opendialog/favorite_folders.h"
#include "opendialog/ui/dialog_layout.h"
#include "platform/error_reporting.h"

namespace hv {

namespace {

// A fixed dialog without minimise and maximise boxes, centred on the
// screen (at its left edge during the guided tour), with the owner's icon.
void setUpDialog(QDialog* d, QWidget* owner, const char* name, const char* caption, int widthTwips, int heightTwips) {
  d->setObjectName(name);
  d->setWindowTitle(caption);
  d->setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  d->setFixedSize(twipsToPixels(widthTwips), twipsToPixels(heightTwips));
  QFont small = d->font();
  small.setPointSizeF(8);
  d->setFont(small);
  if (owner) d->setWindowIcon(owner->windowIcon());
  // A true result means the position has been set already, so the centring below must not run
  // after it.
  if (placeForGuidedTour(d)) return;
  if (const QScreen* s = QGuiApplication::primaryScreen()) {
    const QRect a = s->availableGeometry();
    // The fixed size set above makes width() and height() final here. On a 1920-pixel area
    // starting at 0, a dialog 262 pixels wide gets x = 960 - 131 = 829.
    d->move(a.x() + a.width() / 2 - d->width() / 2, a.y() + a.height() / 2 - d->height() / 2);
  }
}

// Enter in the name box runs Accept; Esc is the Cancel button's (the
// dialog's reject).
class NameBox : public QLineEdit {
 public:
  NameBox(QWidget* parent, std::function<void()> accept) : QLineEdit(parent), accept_(std::move(accept)) {}

 protected:
  void keyPressEvent(QKeyEvent* e) override {
    // Qt reports the main key as Key_Return and the keypad key as Key_Enter. The event stops here,
    // so QDialog does not handle the same key press as well.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
      accept_();
      return;
    }
    QLineEdit::keyPressEvent(e);
  }

 private:
  std::function<void()> accept_;
};

QPushButton* button(QDialog* d, const char* name, const char* caption, QRect r) {
  auto* b = place(new QPushButton(caption, d), name, r);
  // Push buttons in a QDialog are auto-default unless told otherwise, and Enter could then click
  // one of them in addition to what NameBox does.
  b->setAutoDefault(false);
  return b;
}

}  // namespace

NewFavorites::NewFavorites(std::vector<FavoriteFolder>& folders, QWidget* owner)
    : QDialog(owner), folders_(folders) {
  setUpDialog(this, owner, "NewFavorites", "Add New Favorites Folder", 3930, 1185);
  place(new QLabel("Name:", this), "Label1", twipsRect(180, 240, 555, 195));
  txtEntry = place(new NameBox(this, [this] { Command2_Click(); }), "txtEntry", twipsRect(840, 180, 2835, 315));
  QPushButton* accept = button(this, "Command2", "&Accept", twipsRect(840, 720, 1335, 375));
  QPushButton* cancel = button(this, "Command1", "&Cancel", twipsRect(2340, 720, 1335, 375));
  connect(accept, &QPushButton::clicked, this, [this] { Command2_Click(); });
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  setTabOrder(txtEntry, cancel);
  setTabOrder(cancel, accept);
  fitCaptions(this);
  txtEntry->setFocus();
}

void NewFavorites::Command2_Click() {
  guarded("NewFavorites: Command2_Click", [&] {
    const int at = addFavoriteFolder(folders_, txtEntry->text().toStdString());
    if (at < 0) return;  // the dialog stays open with the text as typed
    // Set before accept(), so code that runs when the dialog finishes already sees the new
    // position.
    added_ = at;
    accept();
  });
}

EditFavorites::EditFavorites(std::vector<FavoriteFolder>& folders, int selected, QWidget* owner)
    : QDialog(owner), folders_(folders), selected_(selected) {
  setUpDialog(this, owner, "EditFavorites", "Rename a Favorite Folder", 4395, 1620);
  place(new QLabel("Current Name:", this), "Label2", twipsRect(120, 240, 1155, 195));
  // Command2_Click works from selected_ and newName, so the text in this box plays no part in the
  // rename.
  auto* current = place(new QLineEdit(this), "CurrentName", twipsRect(1380, 180, 2835, 315));
  place(new QLabel("New Name:", this), "Label3", twipsRect(240, 660, 1035, 195));
  newName = place(new NameBox(this, [this] { Command2_Click(); }), "newName", twipsRect(1380, 600, 2835, 315));
  QPushButton* accept = button(this, "Command2", "&Accept", twipsRect(1380, 1140, 1335, 375));
  QPushButton* cancel = button(this, "Command1", "&Cancel", twipsRect(2880, 1140, 1335, 375));
  connect(accept, &QPushButton::clicked, this, [this] { Command2_Click(); });
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  setTabOrder(newName, cancel);
  setTabOrder(cancel, accept);
  setTabOrder(accept, current);
  fitCaptions(this);
  guarded("frmLoadWindow: EditFavoritesWindow", [&] {
    // An index outside the list is raised inside guarded, so the vector is not read with it and
    // the dialog still comes up with the current name blank.
    if (selected_ < 0 || selected_ >= static_cast<int>(folders_.size())) hv::raise(err::InvalidCall);
    current->setText(QString::fromStdString(folders_[static_cast<size_t>(selected_)].name));
  });
  newName->setFocus();
}

void EditFavorites::Command2_Click() {
  guarded("EditFavorites: Command2_Click", [&] {
    if (!renameFavoriteFolder(folders_, selected_, newName->text().toStdString())) return;
    renamed_ = true;
    accept();
  });
}

}  // namespace hv
