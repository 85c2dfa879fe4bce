/*
 * Asks which TradeStation data version to use and turns the answer into a number. The constructor
 * builds the widgets and ends with Form_Load, which centres the window and checks a button from
 * the stored setting. OK writes the number both to ODMVersion(), for the running program, and to
 * the settings, from which the next dialog starts.
 */
#include "data/ui/ts_option_dialog.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QVBoxLayout>

#include "base/variant.h"
#include "data/folder_catalog.h"
#include "platform/error_reporting.h"
#include "platform/qt/frame_icon.h"
#include "platform/qt/ok_cancel_row.h"
#include "platform/settings_store.h"

namespace hv {

TSOption::TSOption(QWidget* parent) : QDialog(parent) {
  setObjectName("TSOption");
  setWindowTitle("Set Trade Station Version");
  setWindowIcon(frameIcon());

  auto* layout = new QVBoxLayout(this);
  auto* label1 = new QLabel(
      "Omega Tradestation data comes in two major formats; Version 3 and Version 4.  It is now necessary to "
      "select which of these two formats you want this software to detect and load.  Only one format may be "
      "selected.",
      this);
  label1->setObjectName("Label1");
  label1->setWordWrap(true);
  layout->addWidget(label1);

  static const char* const kCaptions[3] = {"TradeStation Data Version 3", "TradeStation Data Version 4",
                                           "I don't have TradeStation installed."};
  for (int i = 0; i < 3; ++i) {
    // The buttons share this dialog as parent, so Qt's default auto-exclusivity keeps at most one
    // checked without a button group.
    Opt_[i] = new QRadioButton(kCaptions[i], this);
    Opt_[i]->setObjectName(QString("Opt_%1").arg(i));
    layout->addWidget(Opt_[i]);
  }

  auto* label2 = new QLabel(
      "If you ever wish to change this selection in the future, choose \"TradeStation Data Version\" from the "
      "Tools pull down menu.",
      this);
  label2->setObjectName("Label2");
  label2->setWordWrap(true);
  layout->addWidget(label2);

  const OkCancelRow buttons = makeOkCancelRow(this, "BtnOK", "BtnCancel");
  layout->addLayout(buttons.layout);
  connect(buttons.ok, &QPushButton::clicked, this, &TSOption::BtnOK_Click);
  connect(buttons.cancel, &QPushButton::clicked, this, &TSOption::btnCancel_Click);
  setFixedWidth(420);
  // Has to stay last: Form_Load measures the finished layout and uses the Opt_ buttons.
  Form_Load();
}

void TSOption::Form_Load() {
  // The size must be settled before centring, which uses width() and height(). On a screen 1920
  // wide starting at x = 0, the 420 wide dialog goes to (1920 - 420) / 2 = 750.
  adjustSize();
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect s = screen->geometry();
    move(s.x() + (s.width() - width()) / 2, s.y() + (s.height() - height()) / 2);
  }
  int16_t version = 0;
  guarded("TSOption: Form_Load", [&] { version = CInt(Variant(GetSetting("File", "ODM Version", "0"))); });
  // Only a stored 40 checks the version 4 button; a missing setting reads as "0" and checks
  // version 3.
  Opt_[version == 40 ? 1 : 0]->setChecked(true);
}

void TSOption::BtnOK_Click() {
  // The third button is not tested: 1 is what remains when neither version is checked.
  const int16_t version = Opt_[0]->isChecked() ? 35 : Opt_[1]->isChecked() ? 40 : 1;
  ODMVersion() = version;
  SaveSetting("File", "ODM Version", std::to_string(version));
  accept();
}

void TSOption::btnCancel_Click() { reject(); }

void showTSOption(QWidget* parent) {
  TSOption dialog(parent);
  dialog.exec();
}

}  // namespace hv
