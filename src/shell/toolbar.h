// The frame's toolbar buttons and the process-wide tool modes they switch
// (globals.h): their hover, pressed and "on" borders and their actions on
// the active chart. The window side (drawing a border, the Open dialog, the
// data window) is reached through ToolbarHost; the printer is the current
// printer (platform/printer.h).
#pragma once

#include <string>

namespace hv {

enum class ButtonBorder { Erased, Raised, Sunken };

// Button indexes.
inline constexpr int kButtonOpen = 1;
inline constexpr int kButtonPrint = 2;
inline constexpr int kButtonDataWindow = 3;
inline constexpr int kButtonZoomBox = 4;
inline constexpr int kButtonCrossHairs = 5;
inline constexpr int kButtonBroker = 6;
inline constexpr int kButtonStatsPack = 7;

class ToolbarHost {
 public:
  virtual ~ToolbarHost() = default;
  virtual void drawButtonBorder(int index, ButtonBorder border) = 0;
  // MMnuOpenEOD_Click.
  virtual void openOpenDialog() = 0;
  // The open data window's left and top in twips; false when none is open.
  virtual bool dataWindowPlace(float& left, float& top) = 0;
  virtual void unloadDataWindow() = 0;
};

// Installed by the frame (nullptr when none): every press goes through it.
ToolbarHost* setToolbarHost(ToolbarHost* host);
ToolbarHost* toolbarHost();

// Whether the tool of button index is on (3, 4, 5, 6 by their flags).
bool toolIsOn(int index);

// DrawButtonBorder: the raised border unless the tool is on; sets
// ActiveToolbarButton.
void DrawButtonBorder(int index);
// ClearButtonBorder: erases the borders of the tools that are off.
void ClearButtonBorder();
// toolbarbuttons_MouseDown: the sunken border.
void toolbarbuttons_MouseDown(int index);
// toolbarbuttons_Click: the button's action; a failure (no chart open)
// ends it silently after putting its flag right.
void toolbarbuttons_Click(int index);
// A press made by the program: the chart menus and the frame's load.
void pressToolbarButton(int index);
// Mouse over button index (left button held: nothing).
void ToolBarButtons_MouseMove(int index, bool leftButtonDown);

}  // namespace hv
