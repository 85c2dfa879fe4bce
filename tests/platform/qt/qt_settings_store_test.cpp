/*
 * Checks that the settings store keeps its values in an INI file in a form that can be reopened,
 * edited by hand and merged. Most tests save through one store, sync it, let it go out of scope
 * and then read through a second store on the same path, so the answers come from the file and not
 * from memory. Section and key names are compared without regard to case throughout.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "platform/qt/qt_settings_store.h"

namespace hv {
namespace {

class QtSettingsStoreTest : public ::testing::Test {
 protected:
  QString path() const { return dir_.filePath("Halvane.ini"); }
  std::string fileText() const {
    QFile f(path());
    f.open(QIODevice::ReadOnly);
    return f.readAll().toStdString();
  }
  // GoogleTest builds a new fixture for each test, so each one starts with an empty folder, which
  // is removed with the fixture.
  QTemporaryDir dir_;
};

TEST_F(QtSettingsStoreTest, ValuesSurviveReopeningAndKeysIgnoreCase) {
  {
    QtSettingsStore store(path());
    store.save("MainProperties", "WindowState", "2");
    store.save("mainproperties", "windowstate", "1");  // the same key
    // Commas, semicolons, equals signs and a leading @ can carry meaning in an INI file, so they
    // have to come back as plain text.
    store.save("CHTProperties", "Caption", "a, b; c=d @x");
    store.save("CHTProperties", "Blanks", "  padded ");
    store.save("CHTProperties", "Name", "Zürich \xE2\x82\xAC");
    store.save("CHTProperties", "Empty", "");
    store.sync();
  }
  QtSettingsStore store(path());
  EXPECT_EQ(store.get("MAINPROPERTIES", "WINDOWSTATE", "x"), "1");
  EXPECT_EQ(store.allKeys("MainProperties").size(), 1u);
  EXPECT_EQ(store.get("CHTProperties", "caption", "x"), "a, b; c=d @x");
  EXPECT_EQ(store.get("CHTProperties", "BLANKS", "x"), "  padded ");
  EXPECT_EQ(store.get("CHTProperties", "name", "x"), "Zürich \xE2\x82\xAC");
  EXPECT_EQ(store.get("CHTProperties", "Empty", "x"), "");
  EXPECT_EQ(store.get("CHTProperties", "Missing", "def"), "def");
  EXPECT_EQ(store.get("NoSection", "Missing", "def"), "def");
}

TEST_F(QtSettingsStoreTest, KeysWithSeparatorsStayOneKeyOfTheirSection) {
  {
    QtSettingsStore store(path());
    store.save("Ticksize", "EUR/USD", "5");
    // Taken as a path, this key would climb out of Ticksize and land in Printer as Orientation;
    // the checks below look for it in both places.
    store.save("Ticksize", "..\\..\\Printer\\Orientation", "Portrait");
    store.save("Ticksize", "100%", "1");
    store.sync();
  }
  QtSettingsStore store(path());
  EXPECT_EQ(store.get("Ticksize", "eur/usd", "x"), "5");
  EXPECT_EQ(store.get("Printer", "Orientation", "Landscape"), "Landscape");
  auto keys = store.allKeys("Ticksize");
  ASSERT_EQ(keys.size(), 3u);
  std::vector<std::string> names;
  for (auto& kv : keys) names.push_back(kv.first);
  // The names are sorted first, so the test does not depend on the order in which allKeys lists
  // them.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"..\\..\\Printer\\Orientation", "100%", "EUR/USD"}));
  EXPECT_EQ(fileText().find("[Printer]"), std::string::npos);
}

TEST_F(QtSettingsStoreTest, DeleteKeyAndSection) {
  {
    QtSettingsStore store(path());
    store.save("Printer", "Orientation", "Portrait");
    store.save("Printer", "Device", "lp0");
    store.save("LoadMultiplier", "IBM", "10");
    store.deleteKey("printer", "DEVICE");
    EXPECT_EQ(store.get("Printer", "Device", "none"), "none");
    store.deleteSection("PRINTER");
    // Deleting a section that does not exist has to pass without an error.
    store.deleteSection("Nothing");
    EXPECT_TRUE(store.allKeys("Printer").empty());
    store.save("printer", "Orientation", "Landscape");  // a new section after the delete
    store.sync();
  }
  QtSettingsStore store(path());
  EXPECT_EQ(store.get("Printer", "Orientation", "x"), "Landscape");
  EXPECT_EQ(store.get("Printer", "Device", "none"), "none");
  EXPECT_EQ(store.get("LoadMultiplier", "IBM", "x"), "10");
}

TEST_F(QtSettingsStoreTest, AFileEditedByHandIsReadIgnoringCase) {
  {
    QFile f(path());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[chtproperties]\nwindowstate=2\nList=1,5\n");
  }
  QtSettingsStore store(path());
  EXPECT_EQ(store.get("CHTProperties", "Windowstate", "x"), "2");
  EXPECT_EQ(store.get("CHTProperties", "list", "x"), "1,5");
  // The save has to replace the lower-case windowstate from the file; a second spelling beside it
  // would make three keys, not two.
  store.save("CHTProperties", "WindowState", "0");
  EXPECT_EQ(store.allKeys("CHTProperties").size(), 2u);
}

// A key another program adds or changes while the store is open (the user
// edits the file by hand) is read after the next sync; the store's own
// unsynced changes survive the merge.
TEST_F(QtSettingsStoreTest, AHandEditWhileOpenIsTakenAtTheNextSync) {
  QtSettingsStore store(path());
  store.save("Printer", "Orientation", "Portrait");
  store.sync();
  store.save("MainProperties", "WindowState", "2");  // not yet written
  {
    QFile f(path());
    // WriteOnly truncates the file, so the Portrait written by the first sync is gone from it.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[printer]\norientation=Landscape\npdffolder=/tmp/prints\n");
  }
  store.sync();
  EXPECT_EQ(store.get("Printer", "PDFFolder", "none"), "/tmp/prints");
  // Portrait was already synced and no longer counts as a pending change, so the file's newer
  // value wins. WindowState was still pending, so it is kept in memory and written out by the same
  // sync.
  EXPECT_EQ(store.get("Printer", "Orientation", "x"), "Landscape");
  EXPECT_EQ(store.get("MainProperties", "WindowState", "x"), "2");
  EXPECT_NE(fileText().find("WindowState=2"), std::string::npos);
}

}  // namespace
}  // namespace hv
