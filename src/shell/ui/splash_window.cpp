/*
 * Builds the frameless start-up window, paints its background and starts the unloading of the
 * program's windows when it is closed. The constructor creates and places the labels; their text
 * is set from outside through the public pointers, and loadPicture fills the image. Hiding the
 * window leaves the rest of the program loaded, while closing it runs closeEvent.
 */
#include "shell/ui/splash_window.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QVBoxLayout>

#include "base/runtime_error.h"
#include "chart/chart_document.h"
#include "platform/error_reporting.h"
#include "shell/globals.h"
#include "shell/shell_services.h"
#include "shell/ui/main_window.h"
#include "shell/ui/named_widgets.h"

namespace hv {


SplashWindow::SplashWindow() : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint) {
  setObjectName("frmSplash");
  setFixedSize(520, 330);
  QPalette pal = palette();
  pal.setColor(QPalette::WindowText, QColor(30, 40, 60));
  setPalette(pal);

  imgImage1 = namedLabel(this, "imgImage1");
  imgImage1->setFixedSize(200, 200);
  imgImage1->setAlignment(Qt::AlignCenter);
  picPicture1 = namedLabel(this, "picPicture1");
  lblProductName = namedLabel(this, "lblProductName");
  lblProductName2 = namedLabel(this, "lblProductName2");
  lblWarning = namedLabel(this, "lblWarning");
  lblTC2000 = namedLabel(this, "lblTC2000");
  lblQCollector = namedLabel(this, "lblQCollector");

  QFont title = font();
  title.setPointSizeF(24);
  title.setBold(true);
  lblProductName->setFont(title);
  QFont second = font();
  second.setPointSizeF(13);
  second.setItalic(true);
  lblProductName2->setFont(second);

  auto* text = new QVBoxLayout;
  text->addSpacing(24);
  text->addWidget(lblProductName);
  text->addWidget(lblProductName2);
  text->addStretch();
  text->addWidget(lblTC2000);
  text->addWidget(lblQCollector);
  text->addWidget(lblWarning);
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(24, 24, 24, 24);
  layout->setSpacing(24);
  layout->addWidget(imgImage1, 0, Qt::AlignVCenter);
  layout->addLayout(text, 1);
  layout->addWidget(picPicture1);

  // Centres the window in the screen area left free by task bars. With 1920 by 1080 available from
  // (0, 0), the centres (959, 539) and (259, 164) put the corner at (700, 375).
  if (QScreen* s = screen()) move(s->availableGeometry().center() - rect().center());
}

void SplashWindow::loadPicture(const QString& path) {
  QPixmap picture(path);
  // Checked before setPixmap, so a failed load leaves the label as it was.
  if (picture.isNull()) hv::raise(481);
  // Fits the picture into 200 by 200 with its proportions kept, enlarging small ones too: 400 by
  // 300 becomes 200 by 150, and 100 by 50 becomes 200 by 100.
  imgImage1->setPixmap(picture.scaled(imgImage1->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void SplashWindow::paintEvent(QPaintEvent*) {
  QPainter p(this);
  QLinearGradient g(0, 0, 0, height());
  g.setColorAt(0, QColor(246, 248, 252));
  g.setColorAt(1, QColor(214, 224, 240));
  p.fillRect(rect(), g);
  p.setPen(QColor(90, 110, 150));
  // A one pixel outline is drawn one pixel beyond the rectangle's width and height, so without the
  // -1 its right and bottom edges would fall outside the window.
  p.drawRect(rect().adjusted(0, 0, -1, -1));
}

void SplashWindow::closeEvent(QCloseEvent* e) {
  // The splash window's unload: the collector's message window goes, then
  // every window of the program is unloaded.
  guarded("frmSplash: FormUnload", [&] {
    if (CollectorLinked && shellServices().destroyMessageWindow) shellServices().destroyMessageWindow();
    // There may be no frame, for example when the start-up ended early; then nothing is unloaded
    // here.
    if (MainWindow* frame = MainWindow::instance()) frame->UnloadAllForms(QString());
  });
  e->accept();
}

}  // namespace hv
