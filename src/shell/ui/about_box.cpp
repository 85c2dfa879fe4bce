/*
 * Builds the About dialog in its constructor and starts the system-information program from one of
 * its buttons. The widgets are made first, then arranged in nested layouts, and the finished size
 * is used to centre the dialog over its owner. The button's handler passes a lookup function to
 * findSysInfoCommand and shows a message if nothing could be started.
 */
#include "shell/ui/about_box.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QVBoxLayout>

#include "platform/message_box.h"
#include "platform/program_folder.h"
#include "platform/qt/frame_icon.h"
#include "shell/about.h"
#include "shell/startup.h"
#include "shell/ui/named_widgets.h"

namespace hv {

namespace {

// The full path of an executable file: a name with a "/" is taken as a path,
// any other name is looked up on the search path.
std::string findExecutable(const std::string& nameOrPath) {
  const QString name = QString::fromStdString(nameOrPath);
  if (name.contains('/')) {
    QFileInfo fi(name);
    // A path must name an existing executable file; a folder fails isFile(). An empty result means
    // not found, the same answer the search path lookup below gives.
    return fi.isFile() && fi.isExecutable() ? fi.absoluteFilePath().toStdString() : std::string();
  }
  return QStandardPaths::findExecutable(name).toStdString();
}

}  // namespace

AboutBox::AboutBox(QWidget* owner) : QDialog(owner) {
  setObjectName("frmAbout");
  setWindowTitle(QString("About ") + kProductTitle);
  setWindowIcon(frameIcon());

  auto* image = namedLabel(this, "Image1");
  QPixmap picture(QString::fromStdString(programFile("hvtheme.gif")));
  // Scaled to fit 160 by 120 with its proportions kept: an 800 by 400 picture becomes 160 by 80. A
  // missing or unreadable file leaves the label without a picture.
  if (!picture.isNull()) image->setPixmap(picture.scaled(160, 120, Qt::KeepAspectRatio, Qt::SmoothTransformation));
  image->setAlignment(Qt::AlignTop | Qt::AlignHCenter);

  auto* title = namedLabel(this, "lblTitle", kProductTitle);
  QFont big = title->font();
  // Relative to the label's own font, so a 10 point font gives a 16 point title.
  big.setPointSizeF(big.pointSizeF() * 1.6);
  big.setBold(true);
  title->setFont(big);
  auto* version = namedLabel(this, "lblVersion", QString("Version ") + kVersionText);
  auto* intro = namedLabel(this, "Label1", "To contact the maker:");
  auto* contact = namedLabel(this, "lblCopyRight", QString::fromStdString(aboutContactText()));
  auto* disclaimer = namedLabel(this, "lblDisclaimer", QString::fromStdString(aboutDisclaimer()));
  disclaimer->setWordWrap(true);

  auto* ok = namedButton(this, "cmdOK", "&OK");
  ok->setDefault(true);
  auto* sysInfo = namedButton(this, "cmdSysInfo", "&System Info...");
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(sysInfo, &QPushButton::clicked, this, &AboutBox::StartSysInfo);

  auto* text = new QVBoxLayout;
  text->addWidget(title);
  text->addWidget(version);
  text->addSpacing(8);
  text->addWidget(intro);
  text->addWidget(contact);
  text->addStretch();
  auto* top = new QHBoxLayout;
  top->addWidget(image);
  top->addLayout(text, 1);
  auto* buttons = new QVBoxLayout;
  buttons->addWidget(ok);
  buttons->addWidget(sysInfo);
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(disclaimer, 1);
  bottom->addLayout(buttons);
  // Only this layout is installed on the dialog. The inner ones are made without a parent and get
  // their owner when they are added to another layout.
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addSpacing(8);
  layout->addLayout(bottom);
  // The width is fixed first, so adjustSize() can only change the height to suit the wrapped text.
  setFixedWidth(560);
  adjustSize();

  // Centred over the frame.
  if (owner) {
    const QRect f = owner->frameGeometry();
    // Needs the final size from adjustSize(). With a frame at left 100 and 1000 wide, the 560 wide
    // dialog goes to 100 + 500 - 280 = 320.
    move(f.left() + f.width() / 2 - width() / 2, f.top() + f.height() / 2 - height() / 2);
  }
}

void AboutBox::StartSysInfo() {
  auto command = findSysInfoCommand(findExecutable);
  if (command) {
    QStringList args;
    for (const auto& a : command->arguments) args << QString::fromStdString(a);
    // An argument list, never a command line for a shell.
    if (QProcess::startDetached(QString::fromStdString(command->program), args)) return;
  }
  // Reached both when no command was found and when the found program failed to start.
  showMessageBox("Halvane", kSysInfoUnavailable, MsgButtons::Ok);
}

}  // namespace hv
