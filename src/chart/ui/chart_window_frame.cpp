// The chart window's frame controls beyond its layout: the buttons of the two
// bottom toolbars with their hover borders, the frame's status panels, and
// the cross hairs.
#include <QEvent>
#include <QMouseEvent>

#include "chart/bar_description.h"
#include "chart/ppv.h"
#include "chart/ui/chart_window.h"
#include "chart/ui/status_panel_hooks.h"
#include "frame/cross_hairs.h"
#include "frame/frame_painters.h"
#include "platform/error_reporting.h"
#include "platform/qt/surface_widget.h"

namespace hv {

namespace {

constexpr int kButtonWidth = 17;
constexpr int kButtonHeight = 17;
constexpr int kButtonStep = 18;

struct ToolbarButtonLook {
  const char* glyph;
  const char* tip;
};
// BTArrow(1..6) and BTBar(1..6); BTBar(0) shows the period letter.
constexpr ToolbarButtonLook kArrows[7] = {{"", ""},
                                   {"|\u25C0", " Back to Beginning "},
                                   {"\u25C0\u25C0", " Back Half Page "},
                                   {"\u25C0", " Back  One Bar "},
                                   {"\u25B6", " Forward One Bar "},
                                   {"\u25B6\u25B6", " Forward Half Page "},
                                   {"\u25B6|", " Forward To End "}};
constexpr ToolbarButtonLook kBars[7] = {{"", " Date Compression "},
                                 {"\u2195", " Rescale Y-Axis "},
                                 {"=", " Zoom Reset "},
                                 {"\u2212", " Zoom Out "},
                                 {"+", " Zoom In "},
                                 {"\u2605", " Show Favorites Folder "},
                                 {"E", " Elliott Control Panel "}};

// A button's face: the button colour with its glyph in the middle. The
// button's scale is twips, as its border expects.
void paintButton(Surface& s, const char* glyph) {
  s.setScaleMode(scalemode::Twip);
  s.setBackColor(syscolour::ButtonFace);
  s.Cls();
  if (*glyph == 0) return;
  s.setForeColor(0);
  s.setCurrentX(s.ScaleWidth() / 2 - s.TextWidth(glyph) / 2);
  s.setCurrentY(s.ScaleHeight() / 2 - s.TextHeight(glyph) / 2);
  s.Print(glyph, false);
}

}  // namespace

void Chart::buildToolbarButtons() {
  auto make = [this](QWidget* toolbar, const char* name, int index, const ToolbarButtonLook& face, int left) {
    auto* b = new SurfaceWidget(toolbar);
    b->setObjectName(QString("%1%2").arg(name).arg(index));
    b->setProperty("Index", index);
    b->setToolTip(face.tip);
    b->setMouseTracking(true);
    b->installEventFilter(this);
    b->setGeometry(left, 1, kButtonWidth, kButtonHeight);
    b->surface().setSizePixels(kButtonWidth, kButtonHeight);
    paintButton(b->surface(), face.glyph);
    return b;
  };
  btBar_[0] = periodButton_;
  periodButton_->setToolTip(kBars[0].tip);
  periodButton_->setMouseTracking(true);
  periodButton_->surface().setScaleMode(scalemode::Twip);
  periodButton_->surface().setBackColor(syscolour::ButtonFace);
  for (int i = 1; i <= 6; ++i) {
    btBar_[static_cast<size_t>(i)] = make(bottomToolbarRight_, "BTBar", i, kBars[i], 1 + i * kButtonStep);
    btArrow_[static_cast<size_t>(i)] = make(bottomToolbar_, "BTArrow", i, kArrows[i], 1 + (i - 1) * kButtonStep);
  }
  // The Elliott panel is not offered.
  btBar_[6]->hide();
  for (size_t i = 0; i < 7; ++i) {
    view_.BTBar[i] = btBar_[i] ? &btBar_[i]->surface() : nullptr;
    view_.BTArrow[i] = btArrow_[i] ? &btArrow_[i]->surface() : nullptr;
  }
}

int Chart::toolbarRightWidth() const {
  const QRect b5 = btBar_[5]->geometry();
  return b5.left() + static_cast<int>(1.2 * b5.width());
}

void Chart::centreToolbarButtons() {
  if (bottomToolbarRight_->isVisibleTo(this)) {
    for (int i = 0; i <= 5; ++i) {
      SurfaceWidget* b = btBar_[static_cast<size_t>(i)];
      b->move(b->x(), (bottomToolbarRight_->height() - b->height()) / 2);
    }
  }
  if (bottomToolbar_->isVisibleTo(this)) {
    for (int i = 1; i <= 6; ++i) {
      SurfaceWidget* b = btArrow_[static_cast<size_t>(i)];
      b->move(b->x(), (bottomToolbar_->height() - b->height()) / 2);
    }
  }
}

bool Chart::toolbarButtonMouse(QObject* watched, QEvent* e) {
  if (e->type() != QEvent::MouseMove || closed_) return false;
  for (int kind = 1; kind <= 2; ++kind) {
    const auto& buttons = kind == 1 ? btBar_ : btArrow_;
    for (int i = 0; i < 7; ++i) {
      if (buttons[static_cast<size_t>(i)] != watched) continue;
      const int hover = kind == 1 ? view_.HoverBTBar : view_.HoverBTArrow;
      if (hover != i) {
        guarded(kind == 1 ? "Chart: BTBar_MouseMove" : "Chart: BTArrow_MouseMove", [&] {
          ClearButtonBorder();
          DrawButtonBorder(kind, i);
        });
      }
      return false;
    }
  }
  return false;
}

void Chart::DrawButtonBorder(int kind, int index) { hv::DrawButtonBorder(view_, kind, index); }

void Chart::ClearButtonBorder() { hv::ClearButtonBorder(view_); }

// --- Status panels and cross hairs ---------------------------------------------

void Chart::connectStatusPanels() {
  // Looked up on every use, so that the order of installing does not matter.
  view_.statusPanelText = [](int panel) {
    const StatusPanelHooks& h = statusPanelHooks();
    return h.panelText ? h.panelText(panel) : std::string();
  };
  // The frame's panels show its active chart: the drawing of a chart behind
  // it (a redraw after the active one covered it) leaves them alone.
  view_.setStatusPanelText = [this](int panel, const std::string& text) {
    const StatusPanelHooks& h = statusPanelHooks();
    if (h.setPanelText && isActiveChart(*chartApi())) h.setPanelText(panel, text);
  };
}

void Chart::setStatusPanel(int panel, const std::string& text) { view_.setStatusPanelText(panel, text); }

void Chart::Form_Activate() {
  if (closed_ || !loaded_ || doc_.NumBars() < 1) return;
  ShowVisibleBarCount(view_);
}

void Chart::RemoveCrossHairs() {
  if (closed_) return;
  hv::RemoveCrossHairs(view_);
}

}  // namespace hv
