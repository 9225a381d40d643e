#pragma once
// KT_TABLE: an inner node of the settings tree. A table is a KT_TYPE itself (its name is its section in
// the settings file, its value its object code on the device) and owns an ordered list of records, each
// holding a value or a sub-table. It converts itself to and from one device line and to and from the
// settings file, and carries the tree state that marks it for transfer or as modified.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/editor_page.h"
#include "model/kt_record.h"
#include "model/kt_type.h"
#include "model/tree_observer.h"

namespace quillon {

class IniDocument;

// One entry of a list of records shown to the user (tree captions, editors' lists).
struct RecordListEntry {
  std::string text;
  KT_RECORD* record = nullptr;
};
using RecordList = std::vector<RecordListEntry>;

class KT_TABLE : public KT_TYPE {
 public:
  // Tree states.
  static constexpr std::int8_t kStateNotMarked = 1;
  static constexpr std::int8_t kStateMarked = 2;
  static constexpr std::int8_t kStateMixed = 3;
  static constexpr std::int8_t kStateModified = 4;

  // Name "table name", description "table description", value "table value", no page.
  KT_TABLE();
  KT_TABLE(const std::string& name, const std::string& description, const std::string& value,
           TableEditorPage* editorPage, std::int8_t imageIndex = 0);
  ~KT_TABLE() override;

  // Leave, hide and detach the editor page.
  void HideEditor() override;
  // Put the editor page into parentControl, show it with the context and load this table into it.
  void ShowEditor(const std::any& parentControl, const std::any& context) override;
  // The description, followed by " : " and the record "Desc" when this table has one that is not empty.
  std::string GetDescription() const override;

  // Tells the tree observer to show the state and image again (only while the table is in the tree).
  virtual void UpdateTreeImage();
  // The visible sub-tables: the record's GetDescription with the record.
  virtual void ListVisibleChildren(RecordList& list) const;
  // Sets every record, through the tracked setter, from one device reply line. A rejected token is
  // reported by the record and the remaining records are still set.
  virtual void ParseDeviceLine(const std::string& text);
  // Whether text is exactly a device line of this table: one field for every record in order, single
  // blanks between them, each with its field's syntax (a quoted text, a voice file in braces, or a word
  // holding neither), nothing left over, and every value one its record accepts. Changes and shows
  // nothing. A reply from a damaged line that fails this must not be applied: a lost blank or quote
  // shifts every field after it. problem, when given, receives the first difference found.
  bool CheckDeviceLine(const std::string& text, std::string* problem = nullptr) const;
  // The line a device reply would be written as: the reply's fields without its voice files, each
  // followed by a blank, as BuildDeviceLine gives it; nothing when the reply fails CheckDeviceLine. A
  // write is confirmed by reading the table back and comparing this with what was sent.
  std::optional<std::string> WritableFieldsOf(const std::string& text) const;
  // Each record's GetValue followed by a blank, voice files left out (they travel as files).
  virtual std::string BuildDeviceLine() const;
  // Values under their record names in this table's section; each sub-table writes "isVisible" in its
  // own section and then itself. Raises IniError for a value the file cannot hold.
  virtual void SaveToIni(IniDocument& ini) const;
  // The counterpart of SaveToIni. Values are set directly (nothing is marked modified); a missing key
  // keeps the current value, a missing "isVisible" hides the sub-table. A rejected value raises its
  // ValueError and stops the loading at that record.
  virtual void LoadFromIni(const IniDocument& ini);

  // Records. Keys are compared without regard to letter case; the first match wins.
  KT_RECORD* FindRecord(std::string_view key) const;
  int IndexOf(std::string_view key) const;
  KT_RECORD* RecordAt(int index) const;  // nothing outside 0..RecordCount()-1
  std::string KeyAt(int index) const;    // "0" for -1, "" outside the list
  int RecordCount() const { return static_cast<int>(records_.size()); }
  // Appends the record under key (which may differ from the record's name) and makes this its table.
  KT_RECORD& AddRecord(const std::string& key, std::unique_ptr<KT_RECORD> record);
  // A field listed under its own name.
  KT_RECORD& AddField(std::unique_ptr<KT_TYPE> value, const std::string& name, const std::string& code,
                      const std::string& description);
  // A sub-table, in a record made from its GetName, GetValue and GetDescription, listed under its name.
  KT_RECORD& AddTable(std::unique_ptr<KT_TABLE> table);

  // The tree. A table is shown in the tree once it was attached as the root or built under a shown
  // parent; only visible KT_TABLE_OBJECT and KT_TABLE_LIST sub-tables get nodes.
  // Attaches this table as the root of a shown tree, shows its image and builds the tree under it.
  void ShowAsTreeRoot(TreeObserver* observer);
  // Rebuilds the nodes under this table from its records (the table must be in the tree).
  void BuildTree();
  // Takes this table and everything under it out of the tree.
  void RemoveFromTree();
  bool InTree() const { return inTree_; }
  KT_TABLE* TreeParent() const { return treeParent_; }
  const std::vector<KT_TABLE*>& TreeChildren() const { return treeChildren_; }

  // Gives every table under this one in the tree state s and shows it.
  void SetStateDown(std::int8_t s);
  // After this table's state became s: each ancestor, nearest first, takes s when all its tree children
  // have s, otherwise 3, and is shown again.
  void PropagateStateUp(std::int8_t s);
  // What a click on the state image does: 1 becomes 2, any other state 1; then down and up the tree.
  void ToggleMark();

  std::int8_t State() const { return state_; }
  void SetState(std::int8_t state) { state_ = state; }  // shows nothing by itself
  std::int8_t ImageIndex() const { return imageIndex_; }
  void SetImageIndex(std::int8_t index) { imageIndex_ = index; }
  bool IsVisible() const { return isVisible_; }
  void SetVisible(bool visible) { isVisible_ = visible; }
  TableEditorPage* EditorPage() const { return editorPage_; }
  void SetEditorPage(TableEditorPage* page) { editorPage_ = page; }
  // The prompt of everything under this table (nullptr: the one of the table above). The program, the
  // command line and tests give one to the root of each database they hold; it must outlive the table.
  void SetPrompt(UserPrompt* prompt) { prompt_ = prompt; }
  UserPrompt* OwnPrompt() const { return prompt_; }
  UserPrompt& Prompt() const override;

 protected:
  // The fields of a reply exactly as they stand (quotes and braces kept), one for every record; nothing
  // when the reply is not exactly a line of this table (see CheckDeviceLine).
  std::optional<std::vector<std::string>> SplitDeviceLine(const std::string& text, std::string* problem) const;
  // For tables whose caption follows their content: tells the observer to show GetDescription again.
  void RefreshTreeCaption();
  TreeObserver* Observer() const { return inTree_ ? observer_ : nullptr; }

 private:
  struct Entry {
    std::string key;
    std::unique_ptr<KT_RECORD> record;
  };
  void AttachUnder(KT_TABLE* parent, TreeObserver* observer);
  void DetachTreeChildren();

  TableEditorPage* editorPage_ = nullptr;  // not owned
  UserPrompt* prompt_ = nullptr;           // not owned
  std::vector<Entry> records_;
  std::int8_t imageIndex_ = 0;
  std::int8_t state_ = kStateNotMarked;
  bool isVisible_ = true;

  bool inTree_ = false;
  KT_TABLE* treeParent_ = nullptr;       // not owned
  std::vector<KT_TABLE*> treeChildren_;  // not owned: the records own the sub-tables
  TreeObserver* observer_ = nullptr;     // not owned
};

// A table whose records hold plain values.
class KT_TABLE_OBJECT : public KT_TABLE {
 public:
  using KT_TABLE::KT_TABLE;
};

// A table of tables.
class KT_TABLE_LIST : public KT_TABLE {
 public:
  using KT_TABLE::KT_TABLE;
};

// The root of the database. Whenever its state is above "marked" after an update, the observer learns
// that the database was modified.
class KT_BASE : public KT_TABLE_LIST {
 public:
  using KT_TABLE_LIST::KT_TABLE_LIST;
  void UpdateTreeImage() override;
};

}  // namespace quillon
