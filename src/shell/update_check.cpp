/*
 * Decides whether a version file announces a newer program and words the result for the user.
 * evaluateVersionFile compares the two versions through compareVersions and checks the download
 * address before passing it on. Nothing here touches the network; only the server's name is read
 * from the settings.
 */
#include "shell/update_check.h"

#include <vector>

#include "base/text.h"
#include "platform/settings_store.h"

namespace hv {

std::string versionFileUrl() {
  const std::string host = trim(GetSetting("MainProperties", "UpdateServer", "www.halvane.com"));
  return "http://" + host + "/webvrchk/vercheck.xml";
}

namespace {
std::optional<std::vector<long long>> versionNumbers(std::string_view v) {
  std::vector<long long> out;
  v = trimView(v);
  if (v.empty()) return std::nullopt;
  size_t start = 0;
  // The <= matters for a trailing dot: "1." leaves start at the end of the text, and the extra
  // round finds an empty part and rejects it.
  while (start <= v.size()) {
    size_t dot = v.find('.', start);
    std::string_view part = v.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
    part = trimView(part);
    // At most nine digits keep n below 1,000,000,000, so the sum cannot overflow. "1..2" fails
    // here, and "1.2b" fails at the digit test.
    if (part.empty() || part.size() > 9) return std::nullopt;
    long long n = 0;
    for (char c : part) {
      if (c < '0' || c > '9') return std::nullopt;
      n = n * 10 + (c - '0');
    }
    out.push_back(n);
    if (dot == std::string_view::npos) break;
    start = dot + 1;
  }
  return out;
}
}  // namespace

std::optional<int> compareVersions(std::string_view a, std::string_view b) {
  auto x = versionNumbers(a), y = versionNumbers(b);
  if (!x || !y) return std::nullopt;
  const size_t n = std::max(x->size(), y->size());
  // Numbers are compared, not text: 1.99.1 is older than 1.100, since 99 < 100. The shorter
  // version is filled with zeros, so 2 equals 2.0.
  for (size_t i = 0; i < n; ++i) {
    const long long p = i < x->size() ? (*x)[i] : 0, q = i < y->size() ? (*y)[i] : 0;
    if (p != q) return p < q ? -1 : 1;
  }
  return 0;
}

bool isOpenableDownloadUrl(std::string_view url) {
  url = trimView(url);
  return istartsWith(url, "http://") || istartsWith(url, "https://");
}

UpdateResult evaluateVersionFile(const VersionFile& file, std::string_view ourVersion) {
  UpdateResult r;
  auto cmp = compareVersions(file.version, ourVersion);
  if (!cmp) {
    r.errorCode = kUpdateNoVersion;
    return r;
  }
  // An equal or older version is Unavailable, and r.file then stays empty.
  r.outcome = *cmp > 0 ? UpdateOutcome::Available : UpdateOutcome::Unavailable;
  if (r.outcome == UpdateOutcome::Available) {
    r.file = file;
    // The update is still announced without an address, so users of the result must expect an
    // empty downloadURL.
    if (!isOpenableDownloadUrl(r.file.downloadURL)) r.file.downloadURL.clear();
  }
  return r;
}

std::string updateAvailableMessage(const VersionFile& file, std::string_view ourVersion) {
  return "The current version of Halvane is " + file.version + "\n\nYour version of Halvane is " +
         std::string(ourVersion) + "\n\n" + file.customData;
}

std::string updateUnavailableMessage(std::string_view ourVersion) {
  return "You have the most recent version available (" + std::string(ourVersion) + ") of Halvane.";
}

std::optional<std::string> updateErrorMessage(int code) {
  switch (code) {
    case kUpdateFileNotFound:
    case kUpdateNoConnection:
      return "Could not connect to web site or file not found.";
    case kUpdateNoParser:
      return "Could not create MSXML2 or MSXML parser for xml file.";
    case kUpdateBadXml:
      return "XML downloaded could not be parsed by XML parser.";
    // Includes kUpdateNoVersion: a file without a usable version gives no message.
    default:
      return std::nullopt;
  }
}

}  // namespace hv
