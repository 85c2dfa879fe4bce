/*
 * Drives the broker window, the data window and the printing of rich text, with the rest of the
 * program replaced by a fixture. The fixture points the shared side windows link at its own frame
 * and flags and records close reports and messages, so a test acts on a window and then reads
 * those records. Settings written by one window are read back by the next, which makes the order
 * of unloading, flushing deletions and reopening matter. Printing is checked through the PDF files
 * it produces, by page count and by the pixels of a rendered page.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QMimeData>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextList>

#include "base/rich_text.h"
#include "base/twips.h"
#include "chart/ppv.h"
#include "platform/message_box.h"
#include "platform/settings_store.h"
#include "signals/combined_summary.h"
#include "signals/ui/broker_window.h"
#include "signals/ui/data_window.h"
#include "signals/ui/print_rich_text.h"
#include "support/pdf_render.h"
#include "signals/ui/side_windows_link.h"
#include "support/scoped_services.h"

namespace hv {
namespace {

// Split at its line breaks, block 0 is the security's name, block 3 the bar, block 4 empty, block
// 5 the buy order and block 6 the line about short orders. The tests below address blocks and
// paragraphs by these numbers.
const std::string kSummary =
    "Acme (NYSE) - ACM\r\n"
    "Produced: Friday, January 5, 2024\r\n\r\n"
    "05-Jan-2024 o:10.5 h:12 L:10 c:11 [+0.5] v:1200\r\n\r\n"
    "Place a buy stop to buy 2 units if price rises to .75 or higher. (F+ AO+)\r\n"
    "(No Short orders.) \r\n\r\n";
// The first colour is the one expected on the buy line; 0x00FF00 is green in either byte order.
const BrokerColours kColours{0x00FF00, 0x0000FF, 0xFF0000, 0x00FFFF};

// Qt destroys an object passed to deleteLater when its deferred delete event is handled. No event
// loop runs in these tests, so those events are sent by hand.
void flushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

class SideWindowsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The link is shared by the whole process, so it is copied here before being cleared and put
    // back in TearDown.
    oldLink_ = sideWindowsLink();
    SideWindowsLink& link = sideWindowsLink();
    link = {};
    // The expected window positions are worked out from this rectangle.
    frame_.setGeometry(100, 100, 800, 400);
    link.frame = [this]() -> QWidget* { return &frame_; };
    link.brokerWindowShown = [this] { return brokerShown; };
    link.setBrokerWindowShown = [this](bool on) { brokerShown = on; };
    link.dataWindowShown = [this] { return dataShown; };
    link.closedByUser = [this](int button) {
      closedBy.push_back(button);
      brokerShown = dataShown = false;
    };
    link.programVersion = [] { return std::string("1.99.1"); };
    // Answering Ok at once keeps a message from waiting for a user, and the text is kept as
    // "title: text".
    oldMessages_ = installMessageHandler([this](const MessageRequest& m) {
      messages.push_back(m.title + ": " + m.text);
      return MsgResult::Ok;
    });
  }
  // The windows go first, while the link and message handler still lead to this fixture. Both are
  // restored last because their lambdas hold `this`.
  void TearDown() override {
    brokerShown = dataShown = false;
    unloadBrokerWindow();
    if (DataWindow* w = DataWindow::loaded()) w->close();
    flushDeletes();
    installMessageHandler(std::move(oldMessages_));
    sideWindowsLink() = oldLink_;
  }

  // A long summary: the order lines of many securities one after another.
  static std::string longSummary(int securities) {
    // Each copy adds eight lines, three of them blank.
    std::string text;
    for (int i = 0; i < securities; ++i) text += kSummary;
    return text;
  }

  test::ScopedSettings settings;
  test::ReportCapture reports;
  QWidget frame_;
  bool brokerShown = false;
  bool dataShown = false;
  // Button numbers in the order reported: 6 for the broker window, 3 for the data window.
  std::vector<int> closedBy;
  std::vector<std::string> messages;

 private:
  SideWindowsLink oldLink_;
  MessageHandler oldMessages_;
};

TEST_F(SideWindowsTest, FormattedSummaryAndTheColourOptionThatPersists) {
  BrokerWindow& w = BrokerWindow::instance();
  EXPECT_EQ(w.objectName(), "BrokerWindow");
  EXPECT_TRUE(w.useColour());
  w.sys_OV_PlaceFormatBrokerWindowText(kSummary, kColours);
  QTextDocument* doc = w.BrokerText()->document();
  EXPECT_EQ(doc->findBlockByNumber(0).blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
  EXPECT_NE(doc->findBlockByNumber(5).textList(), nullptr);  // the order line's bullet
  EXPECT_EQ(doc->findBlockByNumber(4).textList(), nullptr);
  // The format of the k-th character of the first occurrence of word.
  const auto formatOf = [&doc](const QString& word, int k = 0) {
    // charFormat describes the character before the cursor, hence the extra 1: for k = 0 the
    // cursor stands just after the word's first character. `doc` is captured by reference, so the
    // lambda searches the new window's document once `doc` is reassigned.
    QTextCursor c = doc->find(word);
    c.setPosition(c.selectionStart() + k + 1);
    return c.charFormat();
  };
  const auto colourAt = [&](const QString& word) { return formatOf(word).foreground().color(); };
  EXPECT_EQ(colourAt("Place a buy"), QColor(0, 0xFF, 0));
  EXPECT_EQ(formatOf(".75", 0).fontWeight(), QFont::Normal);  // the "." stays plain
  EXPECT_EQ(formatOf(".75", 1).fontWeight(), QFont::Bold);
  EXPECT_EQ(formatOf("(F+", 0).foreground().color(), QColor(128, 128, 128));

  // Switched off, saved, and read back by the next window.
  w.MnuColor_Click();
  EXPECT_EQ(GetSetting("CHTProperties", "BrokerTextUseColor"), "False");
  // The window must really be gone, or instance() would not have to read the saved option again.
  unloadBrokerWindow();
  flushDeletes();
  ASSERT_EQ(BrokerWindow::loaded(), nullptr);
  BrokerWindow& again = BrokerWindow::instance();
  EXPECT_FALSE(again.useColour());
  again.sys_OV_PlaceFormatBrokerWindowText(kSummary, kColours);
  doc = again.BrokerText()->document();
  EXPECT_EQ(colourAt("Place a buy"), QColor(Qt::black));
  EXPECT_NE(doc->findBlockByNumber(5).textList(), nullptr);
}

TEST_F(SideWindowsTest, CombinedSummaryShowsTheJoinedTextUnderItsCaption) {
  for (bool colour : {true, false}) {
    SCOPED_TRACE(colour);
    BrokerWindow& w = BrokerWindow::instance();
    // The click toggles the option, so it is made only when the current state differs from the
    // wanted one.
    if (w.useColour() != colour) w.MnuColor_Click();
    w.sys_OV_PlaceFormatBrokerWindowText(kSummary, kColours);
    RichTextDocument joined;
    prependSummary(joined, w.document());
    prependSummary(joined, w.document());
    // Hidden first, so that being visible afterwards is the work of showCombinedSummary.
    w.hide();
    w.showCombinedSummary(joined);
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.windowTitle(), "Combined Kestrova Signal Summary");
    QTextDocument* doc = w.BrokerText()->document();
    EXPECT_EQ(doc->toPlainText().count("Acme (NYSE) - ACM"), 2);
    EXPECT_FALSE(w.BrokerText()->textCursor().hasSelection());
    EXPECT_EQ(w.BrokerText()->textCursor().position(), 0);
    const auto colourAt = [&](const QString& word, int from = 0) {
      QTextCursor c = doc->find(word, from);
      c.setPosition(c.selectionStart() + 1);
      return c.charFormat().foreground().color();
    };
    // The first "Acme" starts at position 0, so a search from 1 lands on the second copy.
    // Searching from there checks that copy's colours separately.
    const int second = doc->find("Acme", 1).selectionStart();
    for (int from : {0, second}) {
      // The settings' long entry colour, and red for "No Short orders."
      // whatever the summary had; off, everything stays black.
      EXPECT_EQ(colourAt("Place a buy", from), colour ? QColor(0x01, 0xC9, 0x24) : QColor(Qt::black));
      EXPECT_EQ(colourAt("No Short", from), colour ? QColor(0xFF, 0, 0) : QColor(Qt::black));
    }
    EXPECT_EQ(doc->findBlockByNumber(0).blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    EXPECT_NE(doc->findBlockByNumber(5).textList(), nullptr);
  }
}

TEST_F(SideWindowsTest, CopyOffersRichAndPlainText) {
  BrokerWindow& w = BrokerWindow::instance();
  w.sys_OV_PlaceFormatBrokerWindowText(kSummary, kColours);
  w.MnuClipboard_Click();
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  ASSERT_NE(data, nullptr);
  ASSERT_TRUE(data->hasFormat("text/rtf"));
  std::string plain = kSummary;
  // The expected text is brought to bare "\n" line ends, as the clipboard's plain text has them.
  for (size_t p; (p = plain.find("\r\n")) != std::string::npos;) plain.replace(p, 2, "\n");
  EXPECT_EQ(data->text().toStdString(), plain);
  const auto rich = readRichText(data->data("text/rtf").toStdString());
  ASSERT_TRUE(rich);
  EXPECT_EQ(rich->plainText() + "\n", plain);  // the empty end after the last line break is no paragraph
  EXPECT_TRUE(rich->paragraphs.at(0).centred);
  EXPECT_TRUE(rich->paragraphs.at(0).runs.at(0).bold);
  EXPECT_GT(rich->paragraphs.at(5).bulletIndent, 0);
}

// Counts page objects in the raw bytes of the file. The word boundary keeps "/Pages", the page
// tree, from counting. A file that cannot be opened gives -1, which matches no real page count.
int pdfPages(const QString& file) {
  QFile f(file);
  if (!f.open(QIODevice::ReadOnly)) return -1;
  return static_cast<int>(QString::fromLatin1(f.readAll()).count(QRegularExpression("/Type\\s*/Page\\b")));
}

TEST_F(SideWindowsTest, PrintingToPdfPagesTheTextWithHeaderAndFooter) {
  QTemporaryDir dir;
  BrokerWindow& w = BrokerWindow::instance();
  const auto print = [&](const std::string& text, const QString& name, int margin = 1440) {
    w.sys_OV_PlaceFormatBrokerWindowText(text, kColours);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath(name));
    const RichTextPrintResult r =
        PrintRTFControl(printer, *w.BrokerText()->document(), margin, "", "Halvane v.1.99.1 Trading Signal Summary",
                        w.textFont());
    EXPECT_TRUE(r.ok) << name.toStdString();
    // The reported page count is held against the file itself, on every print including the
    // probes.
    EXPECT_EQ(pdfPages(dir.filePath(name)), r.pages) << name.toStdString();
    return r.pages;
  };
  EXPECT_EQ(print("", "empty.pdf"), 1);
  EXPECT_EQ(print(kSummary, "one.pdf"), 1);
  // The lines one page holds: the most summaries that still print on one.
  int fit = 1;
  while (fit < 100 && print(longSummary(fit + 1), "probe.pdf") == 1) ++fit;
  EXPECT_GT(fit, 3);
  // With fit at 4, a page holds fewer than 5 copies and two pages fewer than 10, so 12 copies need
  // a third. A fourth is allowed for space lost at page breaks.
  const int many = print(longSummary(fit * 3), "long.pdf");
  EXPECT_GE(many, 3);
  EXPECT_LE(many, 4);
  EXPECT_TRUE(messages.empty());

  // A margin that leaves no room for a line: one page, and the loop ends.
  EXPECT_EQ(print(kSummary, "tiny.pdf", 8000), 1);
}

TEST_F(SideWindowsTest, BulletsStayInTheIndentOnAFinePrinter) {
  // The order line's bullet hangs in its paragraph's indent, which the text
  // box sets in screen pixels: at 1200 dpi it must keep its length, not
  // shrink to a hundredth of an inch and push the bullet into the margin.
  QTemporaryDir dir;
  BrokerWindow& w = BrokerWindow::instance();
  w.sys_OV_PlaceFormatBrokerWindowText(kSummary, kColours);
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(dir.filePath("bullets.pdf"));
  ASSERT_GE(printer.resolution(), 600);
  ASSERT_TRUE(PrintRTFControl(printer, *w.BrokerText()->document(), 1440, "", "t", w.textFont()).ok);
  const QImage page = test::pdfPage(dir.filePath("bullets.pdf"), 150);
  ASSERT_FALSE(page.isNull());
  // The header and footer rules run from the left margin, where the body
  // starts too; nothing between them lies left of it.
  std::vector<int> rules;
  // A pixel row that is dark over more than half the width is taken for a rule; lines of text
  // leave too many gaps for that.
  for (int y = 0; y < page.height(); ++y) {
    int n = 0;
    for (int x = 0; x < page.width(); ++x) n += test::dark(page.pixel(x, y));
    if (n > page.width() / 2) rules.push_back(y);
  }
  ASSERT_GE(rules.size(), 2u);
  int margin = 0;
  while (margin < page.width() && !test::dark(page.pixel(margin, rules.back()))) ++margin;
  // The page width stands for "nothing found" and would pass the margin check by itself, so the
  // check that the body has text comes first.
  int leftmost = page.width();
  // The rows next to the two rules are skipped so that the rules are not taken for body text. The
  // inner loop stops at the leftmost dark pixel so far, so each row can only move it further left.
  for (int y = rules.front() + 2; y < rules.back() - 1; ++y)
    for (int x = 0; x < leftmost; ++x)
      if (test::dark(page.pixel(x, y))) leftmost = x;
  EXPECT_LT(leftmost, page.width()) << "the body has text";
  EXPECT_GE(leftmost, margin);
}

TEST_F(SideWindowsTest, PrintFailureIsShownOnceAndTheJobEnds) {
  BrokerWindow& w = BrokerWindow::instance();
  w.sys_OV_PlaceFormatBrokerWindowText(kSummary, kColours);
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName("/nonexistent-folder/x/summary.pdf");
  const RichTextPrintResult r = PrintRTFControl(printer, *w.BrokerText()->document(), 1440, "", "t", w.textFont());
  EXPECT_FALSE(r.ok);
  // Comparing the whole vector also proves that there was no second message.
  EXPECT_EQ(messages, std::vector<std::string>{"PrintRTFControl: Error: 482. Printer error"});
}

TEST_F(SideWindowsTest, BrokerWindowPlacementAndItsCloseBox) {
  // No settings: a quarter of the frame in from its left and top edges,
  // 8000 by 3000 twips.
  Launch_InitBrokerWindow();
  EXPECT_TRUE(brokerShown);
  BrokerWindow* w = BrokerWindow::loaded();
  ASSERT_NE(w, nullptr);
  // A quarter of 800 by 400 is 200 and 100, added to the frame's corner at 100, 100.
  EXPECT_EQ(w->pos(), QPoint(100 + 200, 100 + 100));
  EXPECT_EQ(w->size(), QSize(twipsToPixels(8000), twipsToPixels(3000)));
  EXPECT_EQ(w->BrokerText()->height(), w->height());

  // Its close box performs the toolbar's broker command.
  w->close();
  EXPECT_EQ(closedBy, std::vector<int>{6});
  flushDeletes();

  // A top edge beyond the screen goes to the top; a left edge off the
  // screen's left stays.
  SaveSetting("MainProperties", "BrokerWindowXpos", "-300");
  SaveSetting("MainProperties", "BrokerWindowYpos", "999999");
  Launch_InitBrokerWindow();
  // At 15 twips to a pixel, -300 becomes -20 and is kept, while 999999 lies far below the screen
  // and becomes 0.
  EXPECT_EQ(BrokerWindow::loaded()->pos(), QPoint(-20, 0));
}

TEST_F(SideWindowsTest, DataWindowCaptionsAndClearing) {
  SaveSetting("MainProperties", "DataWindowXpos", "99999999");
  SaveSetting("MainProperties", "DataWindowYpos", "150");
  // This global is put back right after the launch, before an assertion can leave the test early.
  const bool mode = PrivateTutorialMode;
  PrivateTutorialMode = false;
  Launch_InitDataWindow();
  PrivateTutorialMode = mode;
  DataWindow* w = DataWindow::loaded();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->windowTitle(), "Data");
  // The huge left edge falls back to 0, and 150 twips are 10 pixels.
  EXPECT_EQ(w->pos(), QPoint(0, 10));
  EXPECT_EQ(w->size(), QSize(160, 390));
  EXPECT_EQ(w->captions().size(), 27u);

  ChartDocument doc;
  doc.ppv = PPV(kPPVCount);
  doc.series.resize(3);
  doc.ppv[ppv::PriceDivisor] = int32_t{1};
  doc.ppv[ppv::LastVisibleBar] = int32_t{3};
  doc.series.close[2] = 7;
  w->Sys_OV_UpdateDataWindow(doc, {2, 5, 1});
  ASSERT_EQ(w->values().size(), 27u);  // the values follow the captions' mode
  EXPECT_EQ(w->values()[7], "7");
  // Zeros in place of a bar empty the values but leave the 27 captions, without an error report.
  w->Sys_OV_UpdateDataWindow(doc, {0, 0, 0});
  EXPECT_TRUE(w->values().empty());
  EXPECT_TRUE(reports.dialogs().empty());
  EXPECT_EQ(w->captions().size(), 27u);

  dataShown = true;
  w->close();
  EXPECT_EQ(closedBy, std::vector<int>{3});
}

}  // namespace
}  // namespace hv
