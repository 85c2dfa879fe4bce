#include "platform/program_folder.h"

#include "base/paths.h"

namespace hv {

namespace {
std::string& folder() {
  static std::string f;
  return f;
}
}  // namespace

const std::string& programFolder() { return folder(); }
void setProgramFolder(std::string_view f) { folder() = f.empty() ? std::string() : addSeparator(f); }
std::string programFile(std::string_view name) { return programFolder() + std::string(name); }

}  // namespace hv
