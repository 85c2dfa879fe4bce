/*
 * Hands every caller the same ShellServices object, built on first use.
 */
#include "shell/shell_services.h"

namespace hv {

ShellServices& shellServices() {
  static ShellServices services;
  return services;
}

}  // namespace hv
