#include "platform/qt/qt_settings_store.h"

#include <QDateTime>
#include <QFileInfo>
#include <QStringList>

#include "base/text.h"

namespace hv {

namespace {

QString toQt(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// Sections and keys as written into the file: QSettings takes "/" and "\" as
// group separators, so they are escaped (and "%" with them, to stay exact).
QString storedName(std::string_view name) { return toQt(escapeSettingsKey(name)); }
std::string callerName(const QString& stored) { return unescapeSettingsKey(stored.toStdString()); }

std::string fold(std::string_view s) { return lowerAscii(s); }

std::string valueText(const QVariant& v) {
  // A value edited by hand with a bare comma reads back as a list.
  if (v.typeId() == QMetaType::QStringList) return v.toStringList().join(',').toStdString();
  return v.toString().toStdString();
}

}  // namespace

QtSettingsStore::QtSettingsStore()
    : settings_(std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, "Kestrova", "Halvane")) {
  buildIndex();
  stamp_ = fileStamp();
}

QtSettingsStore::QtSettingsStore(const QString& iniPath)
    : settings_(std::make_unique<QSettings>(iniPath, QSettings::IniFormat)) {
  buildIndex();
  stamp_ = fileStamp();
}

std::pair<qint64, qint64> QtSettingsStore::fileStamp() const {
  const QFileInfo file(settings_->fileName());
  if (!file.exists()) return {0, -1};
  return {file.lastModified().toMSecsSinceEpoch(), file.size()};
}

void QtSettingsStore::buildIndex() {
  index_.clear();
  for (const QString& group : settings_->childGroups()) {
    SectionIndex& s = index_[fold(callerName(group))];
    if (!s.group.isEmpty()) continue;  // a second spelling of a section edited by hand: the first wins
    s.group = group;
    settings_->beginGroup(group);
    for (const QString& key : settings_->childKeys()) s.keys.emplace(fold(callerName(key)), key);
    settings_->endGroup();
  }
}

const QtSettingsStore::SectionIndex* QtSettingsStore::findSection(std::string_view section) const {
  auto it = index_.find(fold(section));
  return it == index_.end() ? nullptr : &it->second;
}

QString QtSettingsStore::storedKey(std::string_view section, std::string_view key) const {
  const SectionIndex* s = findSection(section);
  if (!s) return {};
  auto it = s->keys.find(fold(key));
  return it == s->keys.end() ? QString() : s->group + '/' + it->second;
}

std::string QtSettingsStore::get(std::string_view section, std::string_view key, std::string_view def) const {
  const QString k = storedKey(section, key);
  if (k.isEmpty()) return std::string(def);
  const QVariant v = settings_->value(k);
  return v.isValid() ? valueText(v) : std::string(def);
}

void QtSettingsStore::save(std::string_view section, std::string_view key, std::string_view value) {
  if (section.empty() || key.empty()) return;
  SectionIndex& s = index_[fold(section)];
  if (s.group.isEmpty()) s.group = storedName(section);
  auto [it, added] = s.keys.emplace(fold(key), storedName(key));
  settings_->setValue(s.group + '/' + it->second, toQt(value));
}

void QtSettingsStore::deleteKey(std::string_view section, std::string_view key) {
  auto sit = index_.find(fold(section));
  if (sit == index_.end()) return;
  auto kit = sit->second.keys.find(fold(key));
  if (kit == sit->second.keys.end()) return;
  settings_->remove(sit->second.group + '/' + kit->second);
  sit->second.keys.erase(kit);
}

void QtSettingsStore::deleteSection(std::string_view section) {
  auto it = index_.find(fold(section));
  if (it == index_.end()) return;
  settings_->remove(it->second.group);
  index_.erase(it);
}

std::vector<std::pair<std::string, std::string>> QtSettingsStore::allKeys(std::string_view section) const {
  std::vector<std::pair<std::string, std::string>> out;
  const SectionIndex* s = findSection(section);
  if (!s) return out;
  settings_->beginGroup(s->group);
  for (const QString& key : settings_->childKeys()) out.emplace_back(callerName(key), valueText(settings_->value(key)));
  settings_->endGroup();
  return out;
}

void QtSettingsStore::sync() {
  // QSettings merges what another program wrote into its own view at a
  // sync, but the index of spellings only knows the keys seen before: when
  // the file changed since this store last looked, it is built again.
  const bool changed = fileStamp() != stamp_;
  settings_->sync();
  if (changed) buildIndex();
  stamp_ = fileStamp();
}

}  // namespace hv
