// The print set-up dialog's handlers apart from its widgets: the printer,
// orientation and colour choices, each applied to the current printer at
// once and stored ("Printer"/"Device", "Printer"/"Orientation",
// "MainProperties"/"ColorPrinter"), so that every later print (the frame's
// toolbar, a batch) keeps them, after Cancel too. The dialog (print/ui)
// shows the state and forwards the user's choices.
//
// Errors of the printer handlers are reported with the step under way
// (PrintStepText) and, for the printer's own errors 482 to 484, the
// printer's device, driver and colour option; the dialog stays open.
#pragma once

#include <string>
#include <vector>

namespace hv {

class CurrentPrinter;

class PrintSetupModel {
 public:
  explicit PrintSetupModel(CurrentPrinter& printer) : printer_(printer) {}

  // What the dialog shows.
  struct State {
    std::vector<std::string> devices;
    int selected = -1;     // the device entry chosen; -1 none
    bool portrait = true;  // the portrait option, as a new dialog has it
    bool colour = false;
  };
  const State& state() const { return state_; }

  // Form_Load: ticks the colour box from ColorPrinting (storing it when on),
  // lists the devices, selects the saved device (default: the current
  // printer's; a name equal as written, else one equal in any letter case)
  // as if chosen, and the saved orientation as if chosen.
  void Form_Load();
  // Combo1_Click: the device at index chosen from the list.
  void Combo1_Click(int index);
  // Option1_Click / Option2_Click: portrait / landscape chosen.
  void Option1_Click();
  void Option2_Click();
  // Check1_Click: the colour box's new value (0 clear, 1 ticked, 2 grey:
  // nothing changes).
  void Check1_Click(int value);

 private:
  template <typename F>
  void handled(F&& body);
  void chooseDevice(int index);
  void chooseOrientation(bool portrait);

  CurrentPrinter& printer_;
  State state_;
};

// Reports a printer error of a print step as the set-up dialog does: 32755
// nothing; 482 to 484 the step text, then the printer's device, driver and
// colour option; any other "Chart: mnuPrint_Click: " and the step text.
void reportPrinterStepError(int number);

}  // namespace hv
