// A chart window with the program's painters and its interaction attached,
// driven by mouse and key events as a trader gives them.
#include "interaction/ui/chart_interaction_fixture.h"

namespace hv {
namespace {

TEST_F(ChartInteractionTest, ZoomBoxShowsTheBarsItSpans) {
  Chart* c = open(200, 100);
  ASSERT_NE(c, nullptr);
  ASSERT_NE(chartInteraction(*c), nullptr);
  zoomBox = true;
  SurfaceWidget* pane = c->innerWindow(1);
  const double top = c->document().YScaleMax[1], bottom = c->document().YScaleMin[1];
  const double mid = (top + bottom) / 2;
  press(pane, pixel(c, 1, 120.2, top));
  moveTo(pane, pixel(c, 1, 130, mid), Qt::LeftButton);
  EXPECT_EQ(pane->cursor().shape(), Qt::CrossCursor);
  moveTo(pane, pixel(c, 1, 150.2, bottom), Qt::LeftButton);
  EXPECT_TRUE(chartInteraction(*c)->paneMouse().boxDrawn);
  release(pane, pixel(c, 1, 150.2, bottom));
  EXPECT_EQ(range(c), std::make_pair(120, 150));
  EXPECT_FALSE(chartInteraction(*c)->paneMouse().boxDrawn);
  // The new range is drawn: the panes' scales follow it.
  ASSERT_TRUE(idle(c));
  EXPECT_NEAR(pane->surface().ScaleLeft(), 119.5, 1.0);
  EXPECT_TRUE(reports.dialogs().empty());
}

TEST_F(ChartInteractionTest, DragScrollsTheBarsAndRecalculatesOnceBeforeDrawing) {
  Chart* c = open(200, 50);
  ASSERT_NE(c, nullptr);
  ASSERT_EQ(range(c), std::make_pair(151, 200));
  SurfaceWidget* strip = c->innerWindow(0);
  ASSERT_TRUE(strip->isVisible());
  // Bar 180 grabbed on the date strip and dragged to where bar 190 was:
  // ten bars back.
  press(strip, pixel(c, 0, 180.2, 0));
  EXPECT_EQ(strip->cursor().shape(), Qt::SizeHorCursor);
  moveTo(strip, pixel(c, 0, 185.2, 0), Qt::LeftButton);
  moveTo(strip, pixel(c, 0, 190.2, 0), Qt::LeftButton);
  EXPECT_EQ(range(c), std::make_pair(141, 190));
  EXPECT_NE(c->view().NewZoomPending, 0);
  ASSERT_TRUE(idle(c));
  EXPECT_EQ(c->view().NewZoomPending, 0);
  // The value ranges are those of the new bars.
  const float shifted = c->document().YScaleMax[1];
  c->document().Launch_NewZoomSelection();
  EXPECT_EQ(c->document().YScaleMax[1], shifted);
  release(strip, pixel(c, 0, 190.2, 0));
  EXPECT_EQ(strip->cursor().shape(), Qt::ArrowCursor);
  EXPECT_TRUE(reports.dialogs().empty());
}

TEST_F(ChartInteractionTest, CrossHairsAndReadOutFollowThePointer) {
  Chart* c = open(200, 100);
  ASSERT_NE(c, nullptr);
  crossHairs = true;
  SurfaceWidget* pane = c->innerWindow(1);
  const ChartDocument& doc = c->document();
  const double value = (doc.YScaleMax[1] + doc.YScaleMin[1]) / 2;
  moveTo(pane, pixel(c, 1, 150, value));
  for (int k = 0; k <= 6; ++k) EXPECT_TRUE(c->view().CrossHairPos[static_cast<size_t>(k)].drawn) << k;
  EXPECT_EQ(pane->cursor().shape(), Qt::CrossCursor);
  EXPECT_EQ(panel[3], BarInfoText(doc.series, doc.ppv, 150));
  EXPECT_FALSE(panel[4].empty());
  EXPECT_GT(frameBorderClears, 0);
  // The date strip: the read-out of its value goes.
  moveTo(c->innerWindow(0), pixel(c, 0, 150, 0));
  EXPECT_EQ(panel[4], "");
  // Onto the background: the cross hairs and the read-out go.
  moveTo(c->background(), QPointF(2, 2));
  for (int k = 0; k <= 6; ++k) EXPECT_FALSE(c->view().CrossHairPos[static_cast<size_t>(k)].drawn) << k;
  EXPECT_EQ(panel[3], "");
  EXPECT_TRUE(reports.dialogs().empty());
}

TEST_F(ChartInteractionTest, SplitterMovesTheShareBetweenTwoPanes) {
  Chart* c = open(200, 100);
  ASSERT_NE(c, nullptr);
  const ChartView& v = c->view();
  InnerWindowLayout& l = c->document().layout;
  // The default layout: price above AO, volume hidden between them, RSI
  // hidden at the last position.
  ASSERT_TRUE(l.IWVisible[1] && !l.IWVisible[2] && l.IWVisible[3] && !l.IWVisible[6]);
  ASSERT_EQ(l.IWDisplayOrder[6], 6);
  const float before = l.IWHeight[1] + l.IWHeight[3];
  QWidget* bg = c->background();
  const int priceBottom = v.IWBox[1].top + v.IWBox[1].height;
  ASSERT_GT(v.IWBox[3].top, priceBottom);
  const QPointF gap(100, (priceBottom + v.IWBox[3].top) / 2.0);
  moveTo(bg, gap);
  EXPECT_EQ(bg->cursor().shape(), Qt::SizeVerCursor);
  QWidget* line = chartInteraction(*c)->lineX();
  press(bg, gap);
  EXPECT_TRUE(line->isVisible());
  moveTo(bg, gap + QPointF(0, 30), Qt::LeftButton);
  EXPECT_EQ(line->y(), static_cast<int>(gap.y()) + 29);
  const float upper = l.IWHeight[1];
  release(bg, gap + QPointF(0, 30));
  EXPECT_FALSE(line->isVisible());
  EXPECT_GT(l.IWHeight[1], upper);
  EXPECT_NEAR(l.IWHeight[1] + l.IWHeight[3], before, 1e-6);
  ASSERT_TRUE(idle(c));
  EXPECT_GT(v.IWBox[1].height, 0);
  // Away from a splitter the arrow; a press there moves nothing.
  moveTo(bg, QPointF(2, 2));
  EXPECT_EQ(bg->cursor().shape(), Qt::ArrowCursor);
  press(bg, QPointF(2, 2));
  EXPECT_FALSE(line->isVisible());
  EXPECT_TRUE(reports.dialogs().empty());
}

TEST_F(ChartInteractionTest, PopUpsOfferTheirItemsWithTheirStates) {
  Chart* c = open(200, 100);
  ASSERT_NE(c, nullptr);
  ChartInteraction* in = chartInteraction(*c);
  const ChartDocument& doc = c->document();
  const double value = (doc.YScaleMax[3] + doc.YScaleMin[3]) / 2;

  // Over the date strip.
  press(c->innerWindow(0), pixel(c, 0, 150, 0), Qt::RightButton);
  ASSERT_TRUE(in->dateMenu()->isVisible());
  QStringList captions;
  for (QAction* a : in->dateMenu()->actions()) captions << (a->isSeparator() ? "-" : a->text());
  EXPECT_EQ(captions.join("|"), "&Chart Properties...|-|Zoom &In|Zoom &Out|Zoom &Rescale|Zoom Rese&t");
  EXPECT_FALSE(action(in->dateMenu(), "MnuPUDateList", 0)->isEnabled());  // no dialog installed
  in->dateMenu()->hide();

  // Over a value scale: the scale menu, ClickedWindowIndex unchanged.
  std::vector<std::pair<int, int>> opened;
  chartCommandHooks().openChartPropertiesOnTab = [&](Chart&, int tab) { opened.emplace_back(1, tab); };
  chartCommandHooks().openIndicatorProperties = [&](Chart&) { opened.emplace_back(2, -1); };
  press(c->innerWindow(3), QPointF(c->innerWindow(3)->width() - 2, 20), Qt::RightButton);
  ASSERT_TRUE(in->verticalMenu()->isVisible());
  EXPECT_EQ(in->paneMouse().ClickedWindowIndex, 0);
  for (QAction* a : in->verticalMenu()->actions()) EXPECT_TRUE(a->isEnabled()) << a->text().toStdString();
  action(in->verticalMenu(), "MnuVertical", 0)->trigger();
  action(in->verticalMenu(), "MnuPUOVProperties")->trigger();
  EXPECT_EQ(opened, (std::vector<std::pair<int, int>>{{1, 4}, {2, -1}}));
  in->verticalMenu()->hide();

  // Over the bars: the pane menu, for this pane.
  press(c->innerWindow(3), pixel(c, 3, 150, value), Qt::RightButton);
  QMenu* m = in->chartMenu();
  ASSERT_TRUE(m->isVisible());
  EXPECT_EQ(in->paneMouse().ClickedWindowIndex, 3);
  struct State {
    const char* name;
    bool enabled;
  };
  const State states[] = {
      {"MNUPUChartList", true}, {"MnuOVIndicators", true}, {"puNonDecimal", true}, {"MnuMiw", true},
      {"MnuHIW", true},         {"MnuNormalize", false},   {"MnuAI", true},         {"MNUPUSaveLayout", true},
      {"MnuOVSetTickSize", true}, {"MnuBIWCopy", false},  {"MnuBIWPrint", false},  {"MnuBIWFont", false},
  };
  for (const State& s : states) EXPECT_EQ(action(m, s.name)->isEnabled(), s.enabled) << s.name;
  m->hide();

  // Maximised, one pane shows: the states turn; restore brings the layout back.
  const InnerWindowLayout layout = doc.layout;
  action(m, "MnuMiw")->trigger();
  EXPECT_EQ(countVisibleIW(doc.layout), 1);
  EXPECT_TRUE(doc.layout.IWVisible[3]);
  brokerShown = true;
  in->MNUPUChart_Click();
  for (const char* name : {"MnuMiw", "MnuHIW"}) EXPECT_FALSE(action(m, name)->isEnabled()) << name;
  for (const char* name : {"MnuNormalize", "MnuBIWCopy", "MnuBIWPrint", "MnuBIWFont"})
    EXPECT_TRUE(action(m, name)->isEnabled()) << name;
  action(m, "MnuNormalize")->trigger();
  EXPECT_EQ(doc.layout.IWVisible, layout.IWVisible);
  EXPECT_EQ(doc.layout.IWHeight, layout.IWHeight);
  action(m, "MNUPUSaveLayout")->trigger();
  EXPECT_EQ(confirmations, 1);
  EXPECT_TRUE(reports.dialogs().empty());
}

TEST_F(ChartInteractionTest, BottomButtonsAndKeysScrollAndZoom) {
  Chart* c = open(200, 50);
  ASSERT_NE(c, nullptr);
  ChartInteraction* in = chartInteraction(*c);
  // Zoom in obeys only a left press on a bar button, by button or by menu.
  click(c->btBar(4), Qt::RightButton);
  EXPECT_EQ(in->lastBTBarButton(), 2);
  in->MnuPUDateList_Click(3);
  EXPECT_EQ(range(c), std::make_pair(151, 200));
  click(c->btBar(4));
  EXPECT_EQ(range(c), std::make_pair(163, 200));
  in->MnuPUDateList_Click(4);  // zoom out
  EXPECT_EQ(range(c), std::make_pair(150, 200));
  // Arrows and keys: back one bar, half a page, to the beginning.
  click(c->btArrow(3));
  EXPECT_EQ(range(c), std::make_pair(149, 199));
  key(c, Qt::Key_Left, Qt::ShiftModifier);
  EXPECT_EQ(range(c), std::make_pair(124, 174));
  key(c, Qt::Key_Left, Qt::ControlModifier);
  EXPECT_EQ(range(c), std::make_pair(1, 51));
  key(c, Qt::Key_Left, Qt::ControlModifier | Qt::ShiftModifier);  // no such combination
  key(c, Qt::Key_Right, Qt::KeypadModifier);
  EXPECT_EQ(range(c), std::make_pair(2, 52));
  key(c, Qt::Key_Right, Qt::ControlModifier);
  EXPECT_EQ(range(c), std::make_pair(150, 200));
  click(c->btBar(2));  // reset
  EXPECT_EQ(range(c), std::make_pair(1, 200));
  // The period button pops up the bar-period menu.
  click(c->btBar(0));
  EXPECT_TRUE(c->periodMenu()->isVisible());
  c->periodMenu()->hide();
  // Up and Down give the broker window the focus; plus and minus step the
  // favourites.
  int focus = 0;
  std::vector<int> steps;
  sideWindowHooks().focusBrokerWindow = [&focus] { ++focus; };
  installNextFavoriteWindow([&steps](Chart&, int step) { steps.push_back(step); });
  key(c, Qt::Key_Up);
  key(c, Qt::Key_Down, Qt::ShiftModifier);
  key(c, Qt::Key_Plus, Qt::ShiftModifier);
  key(c, Qt::Key_Minus, Qt::KeypadModifier);
  key(c, Qt::Key_Equal);
  click(c->btBar(5));
  EXPECT_EQ(focus, 2);
  EXPECT_EQ(steps, (std::vector<int>{1, -1, 1, 0}));
  installNextFavoriteWindow({});
  EXPECT_TRUE(reports.dialogs().empty());
}

}  // namespace
}  // namespace hv
