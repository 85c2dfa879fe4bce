#include "platform/qt/confirmation.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QPointer>
#include <QTimer>

namespace hv {
namespace {

// The modeless notice returns at once, stays up on its own, closes on a key
// or after its two seconds, and goes away when it closes.
TEST(Confirmation, ModelessNoticeClosesItselfAndGoes) {
  for (const bool byKey : {true, false}) {
    QPointer<ConfirmationDialog> notice = showConfirmationModeless(nullptr);
    ASSERT_TRUE(notice);
    EXPECT_TRUE(notice->isVisible());
    EXPECT_FALSE(notice->isModal());
    auto* timer = notice->findChild<QTimer*>("Timer1");
    ASSERT_NE(timer, nullptr);
    EXPECT_EQ(timer->interval(), 2000);
    if (byKey) {
      QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
      QApplication::sendEvent(notice, &key);
    } else {
      timer->setInterval(1);  // as if two seconds had passed
    }
    QElapsedTimer t;
    t.start();
    while (notice && t.elapsed() < 3000) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_TRUE(notice.isNull()) << (byKey ? "key" : "timer");
  }
}

}  // namespace
}  // namespace hv
