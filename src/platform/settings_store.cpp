/*
 * Gives the process one replaceable settings store, free functions that read and write through it,
 * escaping for names used as keys, and an in-memory store. The free functions ask settings() on
 * each call, so they follow whichever store was installed last. MemorySettingsStore keeps sections
 * and keys in the order they were first saved and finds both by a linear search that ignores case.
 */
#include "platform/settings_store.h"

#include <algorithm>
#include <cmath>

#include "base/text.h"

namespace hv {

namespace {
// A function-local static is built on first use, so the store is there even for a call made while
// other static objects are being constructed.
std::unique_ptr<SettingsStore>& slot() {
  static std::unique_ptr<SettingsStore> store = std::make_unique<MemorySettingsStore>();
  return store;
}
}  // namespace

SettingsStore& settings() { return *slot(); }

// The caller owns the returned store, and references got earlier from settings() live only as long
// as it does. A null argument installs a fresh MemorySettingsStore, so the slot stays filled and
// settings() can dereference it.
std::unique_ptr<SettingsStore> installSettingsStore(std::unique_ptr<SettingsStore> store) {
  std::unique_ptr<SettingsStore> old = std::move(slot());
  slot() = store ? std::move(store) : std::make_unique<MemorySettingsStore>();
  return old;
}

std::string GetSetting(std::string_view section, std::string_view key, std::string_view def) {
  return settings().get(section, key, def);
}
void SaveSetting(std::string_view section, std::string_view key, std::string_view value) {
  settings().save(section, key, value);
}
void DeleteSetting(std::string_view section, std::string_view key) { settings().deleteKey(section, key); }

double GetSettingNumber(std::string_view section, std::string_view key, double def) {
  const std::string s = GetSetting(section, key, "");
  // Text that parses as infinity or NaN also gives the default.
  if (auto n = parseNumber(s); n && std::isfinite(*n)) return *n;
  return def;
}

std::string escapeSettingsKey(std::string_view name) {
  std::string out;
  out.reserve(name.size());
  for (char c : name) {
    if (c == '/') out += "%2F";
    else if (c == '\\') out += "%5C";
    else if (c == '%') out += "%25";
    else out += c;
  }
  return out;
}

std::string unescapeSettingsKey(std::string_view key) {
  std::string out;
  for (size_t i = 0; i < key.size(); ++i) {
    // A percent sign without two characters after it, or with an unknown code, is copied as it
    // stands. Decoding is a single pass: "%252F" gives "%2F", not "/".
    if (key[i] == '%' && i + 2 < key.size()) {
      std::string_view code = key.substr(i + 1, 2);
      if (iequals(code, "2F")) { out += '/'; i += 2; continue; }
      if (iequals(code, "5C")) { out += '\\'; i += 2; continue; }
      if (code == "25") { out += '%'; i += 2; continue; }
    }
    out += key[i];
  }
  return out;
}

MemorySettingsStore::Section* MemorySettingsStore::find(std::string_view section) {
  for (auto& s : sections_)
    if (iequals(s.name, section)) return &s;
  return nullptr;
}
const MemorySettingsStore::Section* MemorySettingsStore::find(std::string_view section) const {
  for (auto& s : sections_)
    if (iequals(s.name, section)) return &s;
  return nullptr;
}

std::string MemorySettingsStore::get(std::string_view section, std::string_view key, std::string_view def) const {
  if (const Section* s = find(section))
    for (auto& kv : s->keys)
      if (iequals(kv.first, key)) return kv.second;
  return std::string(def);
}

void MemorySettingsStore::save(std::string_view section, std::string_view key, std::string_view value) {
  Section* s = find(section);
  if (!s) {
    sections_.push_back({std::string(section), {}});
    // Taken after push_back, which may have moved the sections and left older pointers stale.
    s = &sections_.back();
  }
  for (auto& kv : s->keys)
    if (iequals(kv.first, key)) {
      // The key keeps its first spelling and its place; only the value changes.
      kv.second = std::string(value);
      return;
    }
  s->keys.emplace_back(std::string(key), std::string(value));
}

void MemorySettingsStore::deleteKey(std::string_view section, std::string_view key) {
  // The section itself stays even when its last key goes, so hasSection still finds it.
  if (Section* s = find(section))
    std::erase_if(s->keys, [&](auto& kv) { return iequals(kv.first, key); });
}

void MemorySettingsStore::deleteSection(std::string_view section) {
  std::erase_if(sections_, [&](auto& s) { return iequals(s.name, section); });
}

std::vector<std::pair<std::string, std::string>> MemorySettingsStore::allKeys(std::string_view section) const {
  if (const Section* s = find(section)) return s->keys;
  return {};
}

bool MemorySettingsStore::hasSection(std::string_view section) const { return find(section) != nullptr; }

}  // namespace hv
