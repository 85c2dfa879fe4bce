// The two small dialogs that name favourites folders: NewFavorites ("Add
// New Favorites Folder") creates one, EditFavorites ("Rename a Favorite
// Folder") renames the selected one. Both edit the Open dialog's folder
// list; neither writes a file (the list reaches Favor.txt when the Open
// dialog closes). Accept (or Enter in the name box) refuses a name in use
// with the "Naming Error" message and keeps the dialog open; Cancel (or
// Esc) changes nothing.
#pragma once

#include <QDialog>
#include <vector>

#include "opendialog/list_files.h"

class QLineEdit;
class QPushButton;

namespace hv {

class NewFavorites : public QDialog {
  Q_OBJECT
 public:
  NewFavorites(std::vector<FavoriteFolder>& folders, QWidget* owner = nullptr);
  // The position of the folder added, -1 while none was.
  int added() const { return added_; }
  void Command2_Click();

 private:
  std::vector<FavoriteFolder>& folders_;
  QLineEdit* txtEntry = nullptr;
  int added_ = -1;
};

class EditFavorites : public QDialog {
  Q_OBJECT
 public:
  EditFavorites(std::vector<FavoriteFolder>& folders, int selected, QWidget* owner = nullptr);
  bool renamed() const { return renamed_; }
  void Command2_Click();

 private:
  std::vector<FavoriteFolder>& folders_;
  int selected_;
  QLineEdit* newName = nullptr;
  bool renamed_ = false;
};

}  // namespace hv
