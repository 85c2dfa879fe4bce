#include "platform/input_box.h"

namespace hv {

namespace {
InputBoxHandler& slot() {
  static InputBoxHandler h;
  return h;
}
}  // namespace

std::optional<std::string> showInputBox(const std::string& title, const std::string& prompt,
                                        const std::string& defaultText) {
  if (!slot()) return std::nullopt;
  return slot()(InputBoxRequest{title, prompt, defaultText});
}

InputBoxHandler installInputBoxHandler(InputBoxHandler h) {
  InputBoxHandler old = std::move(slot());
  slot() = std::move(h);
  return old;
}

}  // namespace hv
