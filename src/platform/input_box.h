// One-line input boxes from core code ("Change TickSize", "Change Load
// Multiplier"): a title, a prompt and a default answer. The program installs
// a handler that shows a modal box over the active window; tests install one
// that records the request and answers from a script. Without a handler the
// box counts as cancelled.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace hv {

struct InputBoxRequest {
  std::string title;
  std::string prompt;
  std::string defaultText;
};

// The text the user accepted, or nullopt for Cancel (and Esc, and the
// window's close box).
std::optional<std::string> showInputBox(const std::string& title, const std::string& prompt,
                                        const std::string& defaultText);

using InputBoxHandler = std::function<std::optional<std::string>(const InputBoxRequest&)>;
InputBoxHandler installInputBoxHandler(InputBoxHandler h);

}  // namespace hv
