// The error window: the program's reports appear in z_Error.
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include "platform/error_reporting.h"
#include "platform/qt/qt_error_reporter.h"
#include "shell/ui/z_error.h"
#include "shell_fixture.h"

namespace hv {
namespace {

class ZErrorTest : public ShellTest {};

TEST_F(ZErrorTest, ShowsTheProgramsReports) {
  // This takes the place of the fixture's recording reporter, so reports() cannot be used from
  // here on.
  installErrorReporter(std::make_unique<QtErrorReporter>());
  // The former dialog is kept and put back at the end, because ShellTest::TearDown does not
  // restore it.
  auto old = installErrorDialog({});
  installZErrorDialog();
  int shown = 0;
  auto answer = [&](QWidget* dialog) {
    ASSERT_EQ(dialog->objectName(), "z_Error");
    auto* title = dialog->findChild<QLabel*>("TitleMsg");
    auto* text = dialog->findChild<QPlainTextEdit*>("ErrMsg");
    auto* button = dialog->findChild<QPushButton*>("Btn");
    ASSERT_TRUE(title && text && button);
    EXPECT_EQ(title->text(), "Unexpected Error:");
    EXPECT_TRUE(text->isReadOnly());
    EXPECT_EQ(text->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_TRUE(text->toPlainText().contains("\nChart: PutPPV\nError: 6")) << text->toPlainText().toStdString();
    EXPECT_EQ(button->text(), "&Continue");
    ++shown;
    button->click();
  };
  // Queued before the report, since the report opens a modal window and returns only once that is
  // closed; the timer fires inside its event loop.
  onNextModal(answer);
  ReportUnexpectedError("Chart: PutPPV", 6);
  onNextModal(answer);  // one window serves every report
  ReportUnexpectedError("Chart: PutPPV", 6);
  // A failed ASSERT in a callback ends only that callback, so the count proves that both reached
  // the click.
  EXPECT_EQ(shown, 2);
  installErrorDialog(std::move(old));
}

}  // namespace
}  // namespace hv
