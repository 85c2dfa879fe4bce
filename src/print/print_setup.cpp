/*
 * Applies each choice of the set-up dialog to the current printer and stores it. The printer
 * handlers run their work through handled, which reports a thrown error, and they set
 * PrintStepText before a step so that the report can name it. Form_Load replays the saved choices
 * through the same helpers as the clicks, so state, printer and settings change together.
 */
#include "print/print_setup.h"

#include "base/runtime_error.h"
#include "base/text.h"
#include "platform/error_reporting.h"
#include "platform/printer.h"
#include "platform/settings_store.h"

namespace hv {

void reportPrinterStepError(int number) {
  if (number == err::Cancelled) return;
  if (number >= err::PrinterError && number <= err::PrinterInfo) {
    // The printer's lines begin with a break, which here parts them from the step text.
    ReportUnexpectedError(PrintStepText() + printerReportLines(), number);
  } else {
    ReportUnexpectedError("Chart: mnuPrint_Click: " + PrintStepText(), number);
  }
}

// A throw skips the rest of the body and is reported inside the catch, while the exception is
// still current.
template <typename F>
void PrintSetupModel::handled(F&& body) {
  try {
    body();
  } catch (...) {
    reportPrinterStepError(currentErrorNumber());
  }
}

void PrintSetupModel::Form_Load() {
  handled([&] {
    if (ColorPrinting) Check1_Click(1);
    state_.colour = ColorPrinting;
    const bool savedPortrait = printerOrientationSetting() == kPortrait;
    const std::string savedDevice = GetSetting("Printer", "Device", printer_.DeviceName());

    PrintStepText() = "PrintSetup: FormLoad: Filling Printer List";
    state_.devices = printer_.deviceNames();

    PrintStepText() = "PrintSetup: FormLoad: Find Current Printer";
    int found = -1;
    // The exact pass runs over the whole list first, so with "LASER" and "Laser" listed and
    // "Laser" saved, the second entry is chosen.
    for (size_t i = 0; i < state_.devices.size() && found < 0; ++i)
      if (state_.devices[i] == savedDevice) found = static_cast<int>(i);
    for (size_t i = 0; i < state_.devices.size() && found < 0; ++i)
      if (iequals(state_.devices[i], savedDevice)) found = static_cast<int>(i);
    if (found >= 0) chooseDevice(found);

    // Must follow chooseDevice, which applied state_.portrait, still the default in a new dialog;
    // this puts the saved orientation in its place.
    chooseOrientation(savedPortrait);
  });
}

void PrintSetupModel::chooseDevice(int index) {
  state_.selected = index;
  const std::string& name = state_.devices.at(static_cast<size_t>(index));
  PrintStepText() = "PrintSetup: Combo1: Set Printer";
  printer_.selectDevice(name);
  // Stored only after the switch, so a device that fails to be selected does not replace the saved
  // one.
  SaveSetting("Printer", "Device", printer_.DeviceName());
  printer_.setOrientation(state_.portrait ? kPortrait : kLandscape);
}

void PrintSetupModel::chooseOrientation(bool portrait) {
  state_.portrait = portrait;
  PrintStepText() = portrait ? "PrintSetup: Orientation Portrait" : "PrintSetup: Orientation Landscape";
  printer_.setOrientation(portrait ? kPortrait : kLandscape);
  SaveSetting("Printer", "Orientation", portrait ? "Portrait" : "Landscape");
}

void PrintSetupModel::Combo1_Click(int index) {
  handled([&] {
    // An index of -1 or past the list is ignored, so the at() in chooseDevice cannot throw for it.
    if (index < 0 || static_cast<size_t>(index) >= state_.devices.size()) return;
    chooseDevice(index);
  });
}

void PrintSetupModel::Option1_Click() {
  handled([&] { chooseOrientation(true); });
}

void PrintSetupModel::Option2_Click() {
  handled([&] { chooseOrientation(false); });
}

void PrintSetupModel::Check1_Click(int value) {
  if (value != 0 && value != 1) return;
  ColorPrinting = value == 1;
  state_.colour = ColorPrinting;
  SaveSetting("MainProperties", "ColorPrinter", ColorPrinting ? "True" : "False");
}

}  // namespace hv
