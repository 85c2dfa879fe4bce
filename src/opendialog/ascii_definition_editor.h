// The working copy that the ASCII definitions dialog (frmASCIIDefine) edits:
// the definitions of ASCIIDef.txt in file order, the one being edited, and
// the definitions deleted since the dialog opened. Nothing reaches a file
// until save(): then ASCIIDef.txt is replaced and, only when that worked,
// the recently-opened list and the favourites files drop the entries of the
// deleted definitions and renumber the later ones. So Cancel leaves every
// file as it was, and a definitions file that could not be written never
// leaves the lists pointing at the wrong layouts.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "chart/ppv.h"
#include "opendialog/list_file_entry.h"
#include "readers/ascii_definitions.h"
#include "readers/ascii_layout.h"

namespace hv {

// The entry lists of the dialog are the code texts of readers/ascii_layout.h.
inline constexpr int kASCIIColumnCount = 10;
// Lines the sample view shows at most.
inline constexpr int kASCIISampleLines = 30;

// What the user typed for a new definition's extension, made an extension:
// trimmed (nothing becomes one blank), a leading "." dropped with anything
// after the third character behind it, lower case, cut to three characters.
// nullopt when a character (also one beyond the third) is not a-z, 0-9, "?"
// or "*" (one blank is allowed).
std::optional<std::string> extensionFromInput(std::string_view typed);

// The first message of the save check, or empty when every definition has
// a Date and a Close column (the Date test of a definition comes first).
std::string asciiDefinitionsSaveProblem(const std::vector<ASCIIType>& definitions);

class ASCIIDefinitionEditor {
 public:
  // ReadASCIITypefile: the definitions of ASCIIDef.txt (created empty when
  // missing) and the one saved as "ComboType.ListIndex" selected (the first
  // when the saved one is past the last; none for a negative one). Errors
  // are reported and leave the definitions read so far, none selected.
  void read();

  const std::vector<ASCIIType>& definitions() const { return definitions_; }
  int size() const { return static_cast<int>(definitions_.size()); }
  // The definition being edited, -1 for none.
  int selected() const { return selected_; }
  void select(int index);  // -1 or a definition index (error 9 otherwise)
  // The extension of definition i.
  const std::string& extension(int index) const;

  // Fields 1 to 18 of the selected definition from the controls' values
  // (field 0 of values is ignored); nothing when none is selected.
  void store(const ASCIIType& values);
  // Appends a definition with this extension and empty fields and selects
  // it; the controls' values reach it at the next store.
  void add(const std::string& extension);
  // Removes the selected definition and selects the first one left (or
  // none). The list files learn of it at save().
  void removeSelected();

  // Original indexes (in ASCIIDef.txt when read) of the definitions deleted
  // since; definitions added and deleted again are not among them.
  const std::vector<int>& deletedOriginals() const { return deleted_; }

  // WriteASCIITypeFile and the list-file repair: replaces ASCIIDef.txt (an
  // empty list deletes it) and stores the selected index (-1 with none)
  // under "ComboType.ListIndex"; a failure is reported and ends the save
  // before any list file changes. Then every list file is mended for the
  // deletions (fixListFilesForDeletedDefinitions), and so are the open
  // charts (the hook below). True when ASCIIDef.txt was written.
  bool save();

 private:
  std::vector<ASCIIType> definitions_;
  // Per definition its index in the file when read, -1 for one added since.
  std::vector<int> origins_;
  std::vector<int> deleted_;
  int selected_ = -1;
};

// The definition index `index` after the definitions deletedOriginals were
// deleted: a later one moves down by the number of deleted definitions
// before it; nothing when it was deleted itself.
std::optional<double> renumberedASCIIIndex(double index, const std::vector<int>& deletedOriginals);

// An open chart's definition index (item ListText2 of an "ASCII" chart)
// after deletedOriginals were deleted, so that its next reload reads its
// file with its own definition; -1 when that definition is gone (the reload
// then reports the missing definition instead of reading with another).
// Charts of other sources are left alone.
void renumberChartASCIIDefinition(PPV& ppv, const std::vector<int>& deletedOriginals);
// The program's open charts' items, each handed to the function (the
// program installs it; without it save() mends no chart).
void installOpenChartItems(std::function<void(const std::function<void(PPV&)>&)> forEach);

// The entries of a list after the definitions deletedOriginals (indexes as
// the entries hold them) were deleted: an "ASCII" entry whose definition
// index (numeric value of field 11) is one of them is dropped, a later one
// moves down by the number of deleted definitions before it; every other
// entry stays as it is.
std::vector<ListFileEntry> renumberASCIIEntries(std::vector<ListFileEntry> entries,
                                                const std::vector<int>& deletedOriginals);

// Rewrites one list file so (work file renamed over it). A file that cannot
// be read whole is reported ("frmASCIIDefine: FixFilesASCIITypeDelete: ")
// and left as it was.
void FixFilesASCIITypeDelete(const std::string& path, const std::vector<int>& deletedOriginals);
// FixFilesASCIITypeDelete for RL.txt and for the file of every favourites
// folder of Favor.txt, those that exist. Nothing for no deletion.
void fixListFilesForDeletedDefinitions(const std::vector<int>& deletedOriginals);

// The sample view: the first file (in the directory search's order) of
// folder matching "*." + extension, and its first lines, each followed by a
// line break, decoded for the screen. No file (or an empty extension): an
// empty name and text.
struct ASCIISample {
  std::string fileName;
  std::string text;
};
ASCIISample findASCIISample(const std::string& folder, const std::string& extension);
// The sample frame's caption for that sample.
std::string asciiSampleCaption(const std::string& folder, const ASCIISample& sample);

}  // namespace hv
