// The settings store of the program: QSettings in INI format in the user's
// configuration folder ("Kestrova"/"Halvane.ini"). Sections and keys compare
// without regard to case, as the registry's do: a key keeps the spelling it
// was first written with and any spelling finds it. A key may hold any text:
// "/", "\" and "%" are escaped on the way to the file, so a key never opens
// or reaches another section. A change another program makes to the file
// (a hand edit while the program runs) is taken at the next sync.
#pragma once

#include <QSettings>
#include <QString>
#include <map>
#include <memory>
#include <utility>

#include "platform/settings_store.h"

namespace hv {

class QtSettingsStore : public SettingsStore {
 public:
  // The user's store of the application.
  QtSettingsStore();
  // A store in the given INI file (tests).
  explicit QtSettingsStore(const QString& iniPath);

  std::string get(std::string_view section, std::string_view key, std::string_view def) const override;
  void save(std::string_view section, std::string_view key, std::string_view value) override;
  void deleteKey(std::string_view section, std::string_view key) override;
  void deleteSection(std::string_view section) override;
  std::vector<std::pair<std::string, std::string>> allKeys(std::string_view section) const override;
  void sync() override;

  QString fileName() const { return settings_->fileName(); }

 private:
  // Spelling in the file of each section and key, by their case-folded text.
  struct SectionIndex {
    QString group;                           // as stored
    std::map<std::string, QString> keys;     // folded key -> stored key
  };
  void buildIndex();
  // The file's modification time (ms) and size, as this store last saw them.
  std::pair<qint64, qint64> fileStamp() const;
  const SectionIndex* findSection(std::string_view section) const;
  QString storedKey(std::string_view section, std::string_view key) const;  // empty when absent

  std::unique_ptr<QSettings> settings_;
  std::map<std::string, SectionIndex> index_;
  std::pair<qint64, qint64> stamp_;
};

}  // namespace hv
