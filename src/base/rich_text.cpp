/*
 * Turns RTF into paragraphs of formatted runs and back. The reader walks the bytes once, keeping a
 * stack of group states: an opening brace copies the top state, control words change it, and a
 * closing brace restores the one before. Characters that survive the destination and fallback
 * checks are joined to the open paragraph under the format then in force. Fonts and colours are
 * looked up as text arrives, so their tables must come before the text that uses them. The writer
 * collects both tables first, then emits paragraphs using only words the reader accepts or skips.
 */
#include "base/rich_text.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstdio>
#include <map>

#include "base/text.h"

namespace hv {

namespace {

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Groups whose content is never shown.
bool isSkippedDestination(std::string_view w) {
  static constexpr std::array<std::string_view, 29> kSkipped = {
      "stylesheet", "info",     "pict",      "object",   "header",         "headerl",        "headerr",
      "headerf",    "footer",   "footerl",   "footerr",  "footerf",        "footnote",       "fldinst",
      "listtable",  "rsidtbl",  "generator", "xmlnstbl", "listoverridetable", "themedata",  "latentstyles",
      "datastore",  "revtbl",   "filetbl",   "mmathPr",  "colorschememapping", "pgdsctbl", "annotation",
      "pntext"};
  for (auto s : kSkipped)
    if (s == w) return true;
  return false;
}

// Where a group's characters go: into the document, nowhere, or into one of the two tables being
// built.
enum class Dest { Text, Skip, FontTable, ColourTable };

// The settings that end with their group. Paragraph settings are kept in the Reader instead, so
// they outlive the group that sets them. Sizes are in half points, so 24 is 12 points.
struct GroupState {
  Dest dest = Dest::Text;
  bool bold = false;
  bool italic = false;
  int colourIndex = 0;
  int fontIndex = -1;
  int halfPoints = 24;
  int ucSkip = 1;
  bool atGroupStart = true;  // the next control word may name a destination
};

// Single use: run() moves the finished document out, and in_ is a view, so the text must outlive
// the reader.
class Reader {
 public:
  explicit Reader(std::string_view in) : in_(in) {}

  RichTextDocument run() {
    // The caller has removed the opening brace, so this state stands for the document's own group
    // and the matching closing brace empties the stack.
    stack_.push_back(GroupState{});
    while (pos_ < in_.size()) {
      const char c = in_[pos_];
      if (c == '{') {
        ++pos_;
        openGroup();
      } else if (c == '}') {
        ++pos_;
        closeGroup();
        if (stack_.empty()) break;  // the document's own group has ended
      } else if (c == '\\') {
        ++pos_;
        controlSequence();
      } else if (c == '\r' || c == '\n') {
        ++pos_;
      } else {
        ++pos_;
        plainChar(static_cast<unsigned char>(c));
      }
    }
    // Text after the last \par, as in a truncated file, still becomes a paragraph.
    if (!paragraphOpen_.runs.empty()) doc_.paragraphs.push_back(std::move(paragraphOpen_));
    return std::move(doc_);
  }

 private:
  static constexpr size_t kMaxDepth = 256;

  // Needs a non-empty stack, which holds because run() stops as soon as the outermost group
  // closes.
  GroupState& state() { return stack_.back(); }

  void openGroup() {
    pendingSkip_ = 0;
    if (stack_.size() >= kMaxDepth) {
      // Past the depth limit groups are only counted, not stacked. Their closing braces use up the
      // count first, so the outer groups still close at the right place.
      ++overflowDepth_;
      return;
    }
    GroupState next = stack_.back();
    next.atGroupStart = true;
    stack_.push_back(next);
  }

  void closeGroup() {
    pendingSkip_ = 0;
    if (overflowDepth_ > 0) {
      --overflowDepth_;
      return;
    }
    // Catches a font entry that has no closing semicolon before its group ends.
    if (state().dest == Dest::FontTable && inFontEntry_) finishFontEntry();
    stack_.pop_back();
  }

  // Parses what follows a backslash: a single non-letter is a symbol, otherwise up to 32 letters
  // form a word with an optional signed number. For "\li-20 x" the word is "li", the parameter
  // -20, and reading resumes at "x".
  void controlSequence() {
    if (pos_ >= in_.size()) return;
    const char c = in_[pos_];
    if (!isLetter(c)) {
      ++pos_;
      controlSymbol(c);
      return;
    }
    size_t start = pos_;
    while (pos_ < in_.size() && isLetter(in_[pos_]) && pos_ - start < 32) ++pos_;
    std::string_view word = in_.substr(start, pos_ - start);
    bool hasParam = false;
    long long param = 0;
    bool negative = false;
    if (pos_ < in_.size() && in_[pos_] == '-') {
      negative = true;
      ++pos_;
    }
    size_t digits = 0;
    while (pos_ < in_.size() && in_[pos_] >= '0' && in_[pos_] <= '9') {
      // Ten digits at most are added up, which fits a long long; later digits are consumed but
      // ignored, and the result is clamped to 32 bits.
      if (digits < 10) param = param * 10 + (in_[pos_] - '0');
      ++digits;
      ++pos_;
    }
    hasParam = digits > 0;
    if (negative) param = -param;
    // One space belongs to the control word as its delimiter; a second one is text.
    if (pos_ < in_.size() && in_[pos_] == ' ') ++pos_;
    controlWord(word, hasParam, static_cast<int>(std::clamp<long long>(param, INT32_MIN, INT32_MAX)));
  }

  void controlSymbol(char c) {
    GroupState& st = state();
    st.atGroupStart = false;
    switch (c) {
      case '\\':
      case '{':
      case '}': textChar(static_cast<unsigned char>(c)); break;
      case '\'': {
        int hi = pos_ < in_.size() ? hexDigit(in_[pos_]) : -1;
        int lo = pos_ + 1 < in_.size() ? hexDigit(in_[pos_ + 1]) : -1;
        // On a bad or cut-off hex pair nothing more is consumed, so the characters after the quote
        // are read as ordinary input. A good pair such as \'e9 gives 14 * 16 + 9 = 233.
        if (hi < 0 || lo < 0) return;
        pos_ += 2;
        plainChar(static_cast<unsigned char>(hi * 16 + lo));
        break;
      }
      case '*':
        // An optional destination: nothing of it is shown.
        st.dest = Dest::Skip;
        break;
      case '~': emitCodePoint(0xA0); break;
      case '_': emitCodePoint('-'); break;
      case '\r':
      case '\n': paragraphBreak(); break;  // "\<newline>" is the same as \par
      default: break;                      // \- (optional hyphen), \: and others
    }
  }

  void controlWord(std::string_view w, bool hasParam, int p) {
    GroupState& st = state();
    // Only the first item in a group can name a destination. The flag is taken and cleared here so
    // that the same word later in the group does not switch it.
    const bool groupStart = st.atGroupStart;
    st.atGroupStart = false;
    if (w != "u") pendingSkip_ = 0;
    if (w == "bin") {
      // Binary data: skip its bytes whatever the destination.
      size_t n = hasParam && p > 0 ? static_cast<size_t>(p) : 0;
      // The count is cut to what is left of the input, so a false length cannot move pos_ past the
      // end. The bytes may hold braces or backslashes and must not be parsed.
      pos_ += std::min(n, in_.size() - pos_);
      return;
    }
    if (groupStart) {
      if (w == "fonttbl") {
        st.dest = Dest::FontTable;
        return;
      }
      if (w == "colortbl") {
        st.dest = Dest::ColourTable;
        colourPending_ = false;
        return;
      }
      if (isSkippedDestination(w)) {
        st.dest = Dest::Skip;
        return;
      }
    }
    // A bullet is described inside an optional destination ({\*\pn ...}),
    // which is skipped otherwise.
    if (w == "pnlvlblt") parBullet_ = true;
    // Tested after \bin and the bullet word, which have to work inside skipped groups too.
    if (st.dest == Dest::Skip) return;
    if (st.dest == Dest::FontTable) {
      if (w == "f" && hasParam) {
        // In a table without a group for each font, the next \f closes the entry before it.
        if (inFontEntry_) finishFontEntry();
        fontNumber_ = p;
        fontName_.clear();
        inFontEntry_ = true;
      }
      return;
    }
    if (st.dest == Dest::ColourTable) {
      // Each component is held to one byte so that the shifts in textChar cannot overlap.
      const int v = std::clamp(hasParam ? p : 0, 0, 255);
      if (w == "red") red_ = v, colourPending_ = true;
      else if (w == "green") green_ = v, colourPending_ = true;
      else if (w == "blue") blue_ = v, colourPending_ = true;
      return;
    }
    // Paragraph words change the reader's own fields, which stay in force for later paragraphs
    // until \pard resets them. Character words change the current group only. Unknown words fall
    // through without effect.
    if (w == "par") paragraphBreak();
    else if (w == "pard") parCentred_ = parBullet_ = false, parIndent_ = 0;
    else if (w == "qc") parCentred_ = true;
    else if (w == "ql" || w == "qr" || w == "qj") parCentred_ = false;
    else if (w == "li") parIndent_ = hasParam ? std::max(p, 0) : 0;
    else if (w == "line") emitCodePoint('\n');
    else if (w == "tab") emitCodePoint('\t');
    else if (w == "b") st.bold = !hasParam || p != 0;
    else if (w == "i") st.italic = !hasParam || p != 0;
    else if (w == "cf") st.colourIndex = hasParam ? p : 0;
    else if (w == "f") st.fontIndex = hasParam ? p : -1;
    else if (w == "fs") st.halfPoints = hasParam && p > 0 ? std::min(p, 3276) : 24;
    else if (w == "deff") defaultFont_ = hasParam ? p : -1;
    else if (w == "plain") {
      st.bold = st.italic = false;
      st.colourIndex = 0;
      st.fontIndex = -1;
      st.halfPoints = 24;
    } else if (w == "uc") st.ucSkip = hasParam && p >= 0 ? std::min(p, 16) : 1;
    else if (w == "u" && hasParam) {
      // A 16-bit unit, written signed by most writers.
      if (p < -32768 || p > 65535) unicodeUnit(0xFFFD);
      else unicodeUnit(static_cast<uint32_t>(p < 0 ? p + 65536 : p));
      pendingSkip_ = st.ucSkip;
    } else if (w == "emdash") emitCodePoint(0x2014);
    else if (w == "endash") emitCodePoint(0x2013);
    else if (w == "bullet") emitCodePoint(0x2022);
    else if (w == "lquote") emitCodePoint(0x2018);
    else if (w == "rquote") emitCodePoint(0x2019);
    else if (w == "ldblquote") emitCodePoint(0x201C);
    else if (w == "rdblquote") emitCodePoint(0x201D);
    else if (w == "emspace" || w == "enspace" || w == "qmspace") emitCodePoint(' ');
  }

  // Joins UTF-16 surrogate pairs. A high half waits for the next unit: 0xD83D then 0xDE00 gives
  // 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. A low half with none waiting is dropped, and an
  // ordinary unit discards a waiting high half.
  void unicodeUnit(uint32_t unit) {
    if (unit >= 0xD800 && unit <= 0xDBFF) {
      highSurrogate_ = unit;
      return;
    }
    if (unit >= 0xDC00 && unit <= 0xDFFF) {
      if (highSurrogate_ != 0) emitCodePoint(0x10000 + ((highSurrogate_ - 0xD800) << 10) + (unit - 0xDC00));
      highSurrogate_ = 0;
      return;
    }
    highSurrogate_ = 0;
    emitCodePoint(unit);
  }

  // A character of the document's own code page (Windows-1252).
  void plainChar(unsigned char b) {
    state().atGroupStart = false;
    // A \'xx escape arrives here as one byte, so it counts as one fallback character.
    if (pendingSkip_ > 0) {
      --pendingSkip_;
      return;
    }
    textChar(b);
  }

  // Routes one byte by the group's destination: dropped, added to a font name, taken as a colour
  // separator, or decoded into the document.
  void textChar(unsigned char b) {
    GroupState& st = state();
    if (st.dest == Dest::Skip) return;
    if (st.dest == Dest::FontTable) {
      if (b == ';') {
        finishFontEntry();
      } else if (inFontEntry_ && fontName_.size() < 256) {
        fontName_ += cp1252ToUtf8(std::string_view(reinterpret_cast<const char*>(&b), 1));
      }
      return;
    }
    if (st.dest == Dest::ColourTable) {
      if (b == ';') {
        // A semicolon ends an entry. One without components, usually the first, is stored as -1
        // for the default colour, which keeps it apart from explicit black, 0. Red 255, green 128,
        // blue 0 becomes 0x0080FF.
        colours_.push_back(colourPending_ ? (blue_ << 16) | (green_ << 8) | red_ : -1);
        red_ = green_ = blue_ = 0;
        colourPending_ = false;
      }
      return;
    }
    if (b < 0x80) {
      emitCodePoint(b);
    } else {
      std::string utf8 = cp1252ToUtf8(std::string_view(reinterpret_cast<const char*>(&b), 1));
      appendText(utf8);
    }
  }

  void finishFontEntry() {
    // A repeated font number replaces the earlier name. Once 4096 fonts are held, further entries
    // are ignored, which bounds memory on damaged input.
    if (inFontEntry_ && fonts_.size() < 4096) fonts_[fontNumber_] = trim(fontName_);
    inFontEntry_ = false;
    fontName_.clear();
  }

  void emitCodePoint(uint32_t cp) {
    if (state().dest != Dest::Text) return;
    std::string s;
    appendUtf8(s, cp);
    appendText(s);
  }

  // Resolves the current state into a run format, then extends the last run if its format is
  // equal, so text arriving one character at a time does not make a run for each.
  void appendText(const std::string& s) {
    if (state().dest != Dest::Text) return;
    const GroupState& st = state();
    RichTextRun run;
    run.bold = st.bold;
    run.italic = st.italic;
    // Index 0 and indexes outside the table both mean the default colour.
    run.colour = st.colourIndex > 0 && st.colourIndex < static_cast<int>(colours_.size())
                     ? colours_[static_cast<size_t>(st.colourIndex)]
                     : -1;
    // A font number missing from the table leaves the name empty, which means the default font.
    const int font = st.fontIndex >= 0 ? st.fontIndex : defaultFont_;
    if (auto it = fonts_.find(font); it != fonts_.end()) run.fontName = it->second;
    run.fontSize = st.halfPoints / 2.0;
    auto& runs = paragraphOpen_.runs;
    if (!runs.empty() && runs.back().sameFormat(run)) {
      runs.back().text += s;
    } else {
      run.text = s;
      runs.push_back(std::move(run));
    }
  }

  void paragraphBreak() {
    if (state().dest != Dest::Text) return;
    paragraphOpen_.centred = parCentred_;
    // A bullet with no indent gets 1, because 0 would mean no bullet.
    paragraphOpen_.bulletIndent = parBullet_ ? std::max(parIndent_, 1) : 0;
    doc_.paragraphs.push_back(std::move(paragraphOpen_));
    // The moved-from paragraph is replaced so that the next one starts empty, with default
    // settings.
    paragraphOpen_ = RichTextParagraph{};
  }

  std::string_view in_;
  size_t pos_ = 0;
  std::vector<GroupState> stack_;
  // Open groups beyond kMaxDepth; while it is above zero the top of stack_ stands for them too.
  size_t overflowDepth_ = 0;
  int pendingSkip_ = 0;
  uint32_t highSurrogate_ = 0;

  std::map<int, std::string> fonts_;
  int defaultFont_ = -1;
  bool inFontEntry_ = false;
  int fontNumber_ = 0;
  std::string fontName_;

  std::vector<int32_t> colours_;
  int red_ = 0, green_ = 0, blue_ = 0;
  bool colourPending_ = false;

  RichTextDocument doc_;
  RichTextParagraph paragraphOpen_;
  bool parCentred_ = false;
  bool parBullet_ = false;
  int parIndent_ = 0;
};

// Writes UTF-8 text so that the reader gives it back, apart from other control characters, which
// are dropped. The space after \line and \tab is their delimiter and is not read as text.
void writeEscaped(std::string& out, std::string_view text) {
  size_t i = 0;
  while (i < text.size()) {
    const uint32_t cp = nextCodePoint(text, i);
    if (cp == '\\' || cp == '{' || cp == '}') {
      out += '\\';
      out += static_cast<char>(cp);
    } else if (cp == '\n') {
      out += "\\line ";
    } else if (cp == '\t') {
      out += "\\tab ";
    } else if (cp < 0x20) {
      // other control characters have no place in a document
    } else if (cp < 0x80) {
      out += static_cast<char>(cp);
    } else {
      auto unit = [&](uint32_t u) { out += "\\u" + std::to_string(static_cast<int16_t>(u)) + "?"; };
      if (cp < 0x10000) {
        unit(cp);
      } else {
        unit(0xD800 + ((cp - 0x10000) >> 10));
        unit(0xDC00 + ((cp - 0x10000) & 0x3FF));
      }
    }
  }
}

}  // namespace

std::string RichTextDocument::plainText() const {
  std::string out;
  for (size_t p = 0; p < paragraphs.size(); ++p) {
    if (p > 0) out += '\n';
    for (const auto& r : paragraphs[p].runs) out += r.text;
  }
  return out;
}

void RichTextDocument::append(const RichTextRun& run) {
  if (paragraphs.empty()) paragraphs.emplace_back();
  auto& runs = paragraphs.back().runs;
  if (!runs.empty() && runs.back().sameFormat(run)) runs.back().text += run.text;
  else runs.push_back(run);
}

std::optional<RichTextDocument> readRichText(std::string_view rtf) {
  // A byte-order mark or leading blanks are tolerated before the header.
  if (rtf.substr(0, 3) == "\xEF\xBB\xBF") rtf.remove_prefix(3);
  while (!rtf.empty() && (rtf.front() == ' ' || rtf.front() == '\r' || rtf.front() == '\n' || rtf.front() == '\t'))
    rtf.remove_prefix(1);
  if (rtf.substr(0, 5) != "{\\rtf") return std::nullopt;
  rtf.remove_prefix(1);  // the document's own group is the reader's outermost state
  return Reader(rtf).run();
}

std::string writeRichText(const RichTextDocument& doc) {
  // Both lists are in order of first use, and a name or colour's position in its list is the
  // number the runs refer to.
  std::vector<std::string> fonts;
  std::vector<int32_t> colours;
  for (const auto& p : doc.paragraphs) {
    for (const auto& r : p.runs) {
      if (!r.fontName.empty() && std::find(fonts.begin(), fonts.end(), r.fontName) == fonts.end())
        fonts.push_back(r.fontName);
      if (r.colour >= 0 && std::find(colours.begin(), colours.end(), r.colour) == colours.end())
        colours.push_back(r.colour);
    }
  }
  std::string out = "{\\rtf1\\ansi\\ansicpg1252";
  if (!fonts.empty()) {
    out += "{\\fonttbl";
    for (size_t i = 0; i < fonts.size(); ++i) {
      out += "{\\f" + std::to_string(i) + "\\fnil\\fcharset0 ";
      writeEscaped(out, fonts[i]);
      out += ";}";
    }
    out += "}";
  }
  if (!colours.empty()) {
    // The bare semicolon fills entry 0 with the default colour, so the first listed colour is
    // \cf1.
    out += "\r\n{\\colortbl ;";
    for (int32_t c : colours) {
      out += "\\red" + std::to_string(c & 0xFF) + "\\green" + std::to_string((c >> 8) & 0xFF) + "\\blue" +
             std::to_string((c >> 16) & 0xFF) + ";";
    }
    out += "}";
  }
  out += "\r\n\\uc1";
  for (const auto& p : doc.paragraphs) {
    out += "\r\n\\pard";
    if (p.centred) out += "\\qc";
    if (p.bulletIndent > 0) {
      const std::string indent = std::to_string(p.bulletIndent);
      // The \pntext group holds a literal bullet for programs that ignore \pn; the reader skips it
      // and takes the bullet from \pnlvlblt and the indent from \li. An indent of 360 is written
      // \fi-360\li360.
      out += "{\\pntext\\bullet\\tab}{\\*\\pn\\pnlvlblt\\pnindent0{\\pntxtb\\bullet}}\\fi-" + indent + "\\li" + indent;
    }
    for (const auto& r : p.runs) {
      // \plain clears what the previous run set, so only settings that differ from the defaults
      // need writing.
      out += "\\plain";
      if (!r.fontName.empty())
        out += "\\f" + std::to_string(std::find(fonts.begin(), fonts.end(), r.fontName) - fonts.begin());
      const long halfPoints = std::lround(r.fontSize * 2.0);
      out += "\\fs" + std::to_string(std::clamp(halfPoints, 1L, 3276L));
      if (r.bold) out += "\\b";
      if (r.italic) out += "\\i";
      if (r.colour >= 0)
        out += "\\cf" + std::to_string(std::find(colours.begin(), colours.end(), r.colour) - colours.begin() + 1);
      // Without this space a run starting with a letter or digit would be read as part of the last
      // control word. A leading space in the run itself is kept.
      out += ' ';
      writeEscaped(out, r.text);
    }
    out += "\\par";
  }
  out += "\r\n}\r\n";
  return out;
}

}  // namespace hv
