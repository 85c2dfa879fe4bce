/*
 * Joins the rich-text summaries with the newest first, recolours the joined text in a broker box
 * and writes documents to disk. The order colours come from settings, while the two "no orders"
 * lines use fixed colours.
 */
#include "signals/combined_summary.h"

#include <iterator>
#include <utility>

#include "base/paths.h"
#include "base/variant.h"
#include "platform/settings_store.h"

namespace hv {

namespace {

constexpr int32_t kNoLongOrdersColour = 0xFF00;   // green
constexpr int32_t kNoShortOrdersColour = 0xFF;    // red

int32_t settingColour(const char* key, int32_t def) {
  try {
    // The default travels as text through the same conversion as a stored value; an exception from
    // the read or the conversion ends in def.
    return CLng(Variant(GetSetting("Indicators", key, std::to_string(def))));
  } catch (...) {
    return def;
  }
}

}  // namespace

void prependSummary(RichTextDocument& combined, RichTextDocument newest) {
  if (!combined.paragraphs.empty()) {
    // Growing newest appends default paragraphs, which are the gap; the older ones are then moved
    // in behind it.
    newest.paragraphs.resize(newest.paragraphs.size() + kCombinedSummaryGap);
    newest.paragraphs.insert(newest.paragraphs.end(), std::make_move_iterator(combined.paragraphs.begin()),
                             std::make_move_iterator(combined.paragraphs.end()));
  }
  combined = std::move(newest);
}

BrokerColours combinedSummaryColours() {
  return {settingColour("PPVOVHitsLEntryCol", 0x24C901), settingColour("PPVOVHitsLExitCol", 0xFF0000),
          settingColour("PPVOVHitsSEntryCol", 255), settingColour("PPVOVHitsSExitCol", 0xFF00FF)};
}

void colourCombinedSummary(BrokerTextBox& box, const BrokerColours& colours) {
  // One copy serves all the searches, since colouring changes formats and never characters or
  // positions.
  const std::string text = box.text();
  colourOrderPhrases(box, 1, text, colours);
  ColorBrokerText(box, 1, text, "No Long orders.", kNoLongOrdersColour);
  ColorBrokerText(box, 1, text, "No Short orders.", kNoShortOrdersColour);
}

void writeRichTextFile(const std::string& path, const RichTextDocument& doc) {
  replaceFileContents(path, writeRichText(doc));
}

}  // namespace hv
