/*
 * Clears, rewrites and tidies stored settings for the rest of the shell. The factory reset and the
 * section write-back swallow their failures and end with a sync, so a caller gets no sign of a
 * partial result. The broker window is reached through one registered pointer, which works
 * together with the BrokerWindowShown flag.
 */
#include "shell/settings_helpers.h"

#include <cstdio>

#include "base/paths.h"
#include "base/text.h"
#include "base/variant.h"
#include "platform/message_box.h"
#include "platform/program_folder.h"
#include "platform/settings_store.h"
#include "shell/globals.h"

namespace hv {

void DeleteAllSettings() {
  for (const char* section : kResetSections) {
    // The try sits inside the loop, so one section that cannot be deleted does not keep the others
    // from being reset.
    try {
      settings().deleteSection(section);
    } catch (...) {
    }
  }
  try {
    settings().sync();
  } catch (...) {
  }
  // Without a program folder there is no list to delete (and a bare
  // "RL.txt" would name a file in whatever folder we run in).
  if (programFolder().empty()) return;
  try {
    if (auto path = resolveFile(programFolder(), "RL.txt")) std::remove(path->c_str());
  } catch (...) {
  }
}

void ResetAllDefaults() {
  DeleteAllSettings();
  showMessageBox("Reset Complete",
                 "All defaults values have been reset. You will need to restart Halvane to complete this process.");
}

void SaveSettingsArray(std::string_view section, const KeyValueTable& table) {
  try {
    for (const auto& [key, value] : table) SaveSetting(section, key, value);
  } catch (...) {
  }
  // A separate try, so the rows written before a failure are still synced.
  try {
    settings().sync();
  } catch (...) {
  }
}

namespace {
BrokerWindowHandle*& brokerSlot() {
  // Only borrowed: nothing here deletes the window, so whoever registers it must register nullptr
  // before it goes away.
  static BrokerWindowHandle* window = nullptr;
  return window;
}
}  // namespace

BrokerWindowHandle* setBrokerWindow(BrokerWindowHandle* window) {
  BrokerWindowHandle* old = brokerSlot();
  brokerSlot() = window;
  return old;
}

BrokerWindowHandle* brokerWindow() { return brokerSlot(); }

void SaveBrokerWindowPosition() {
  if (!BrokerWindowShown) return;
  // Cleared before close() runs, so a further call made while the window closes returns at once.
  BrokerWindowShown = false;
  BrokerWindowHandle* window = brokerWindow();
  if (!window) return;
  const std::pair<const char*, float> placement[] = {{"BrokerWindowXpos", window->left()},
                                                     {"BrokerWindowYpos", window->top()},
                                                     {"BrokerWindowWidth", window->width()},
                                                     {"BrokerWindowHeight", window->height()}};
  for (const auto& [key, value] : placement)
    if (value > 0) SaveSetting("MainProperties", key, CStr(Variant(value)));
  settings().sync();
  window->close();
}

std::string CommaToPeriod(std::string& text) {
  // For example, "1,234,5" becomes "1.234,5".
  if (size_t comma = text.find(','); comma != std::string::npos) text[comma] = '.';
  return text;
}

}  // namespace hv
