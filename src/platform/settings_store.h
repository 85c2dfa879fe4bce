// The per-user settings store: sections of text values under the
// application name "Halvane". Keys compare without regard to case
// ("Windowstate" and "WindowState" are one key). One process-wide store;
// the program installs the Qt-backed one, tests a MemorySettingsStore.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace hv {

class SettingsStore {
 public:
  virtual ~SettingsStore() = default;
  // The stored text, or def when the key (or section) is absent.
  virtual std::string get(std::string_view section, std::string_view key, std::string_view def) const = 0;
  virtual void save(std::string_view section, std::string_view key, std::string_view value) = 0;
  virtual void deleteKey(std::string_view section, std::string_view key) = 0;
  virtual void deleteSection(std::string_view section) = 0;
  // Every key and value of a section, in the store's order; empty when none.
  virtual std::vector<std::pair<std::string, std::string>> allKeys(std::string_view section) const = 0;
  // Writes what is pending to disk.
  virtual void sync() = 0;
};

// The process-wide store. Until one is installed a MemorySettingsStore serves.
SettingsStore& settings();
// Installs a store and returns the previous one.
std::unique_ptr<SettingsStore> installSettingsStore(std::unique_ptr<SettingsStore> store);

// GetSetting / SaveSetting as every caller writes them.
std::string GetSetting(std::string_view section, std::string_view key, std::string_view def = {});
void SaveSetting(std::string_view section, std::string_view key, std::string_view value);
void DeleteSetting(std::string_view section, std::string_view key);
// Reads a number; a value that is not a number reads as the default.
double GetSettingNumber(std::string_view section, std::string_view key, double def);

// A key made from a security name or symbol: "/", "\" and "%" are escaped as
// "%2F", "%5C" and "%25" so that a name can never reach another section.
std::string escapeSettingsKey(std::string_view name);
std::string unescapeSettingsKey(std::string_view key);
// The key of a security's setting in "NonDecimal": its escaped name. Every
// reader and writer of that section goes through it.
inline std::string nonDecimalKey(std::string_view securityName) { return escapeSettingsKey(securityName); }

// An in-memory store (tests; and the default before the program installs
// its own).
class MemorySettingsStore : public SettingsStore {
 public:
  std::string get(std::string_view section, std::string_view key, std::string_view def) const override;
  void save(std::string_view section, std::string_view key, std::string_view value) override;
  void deleteKey(std::string_view section, std::string_view key) override;
  void deleteSection(std::string_view section) override;
  std::vector<std::pair<std::string, std::string>> allKeys(std::string_view section) const override;
  void sync() override {}
  bool hasSection(std::string_view section) const;

 private:
  struct Section {
    std::string name;
    std::vector<std::pair<std::string, std::string>> keys;
  };
  Section* find(std::string_view section);
  const Section* find(std::string_view section) const;
  std::vector<Section> sections_;
};

}  // namespace hv
