/*
 * Implements a table's records, editor hooks and its place in the shown tree. Records are owned
 * through unique_ptr in records_ and found by a case-blind linear search. The tree is a separate
 * layer of non-owning parent and child pointers that BuildTree derives from the records and that
 * each attach and detach keeps consistent in both directions. Marks spread from a toggled table
 * down and up, and the observer hears about a table only while it is in the tree.
 */
#include "model/kt_table.h"

#include <algorithm>
#include <utility>

#include "model/text.h"

namespace quillon {

KT_TABLE::KT_TABLE() {
  name = "table name";
  description = "table description";
  value = "table value";
}

KT_TABLE::KT_TABLE(const std::string& name_, const std::string& description_, const std::string& value_,
                   TableEditorPage* editorPage, std::int8_t imageIndex)
    : editorPage_(editorPage), imageIndex_(imageIndex) {
  name = name_;
  description = description_;
  value = value_;
}

KT_TABLE::~KT_TABLE() {
  // The sub-tables go with the records; neither they nor the parent may keep a pointer to this table.
  DetachTreeChildren();
  if (treeParent_) std::erase(treeParent_->treeChildren_, this);
}

UserPrompt& KT_TABLE::Prompt() const {
  return prompt_ ? *prompt_ : KT_TYPE::Prompt();
}

void KT_TABLE::HideEditor() {
  if (!editorPage_) return;
  editorPage_->LeavePage();
  editorPage_->HidePage();
}

void KT_TABLE::ShowEditor(const std::any& parentControl, const std::any& context) {
  if (!editorPage_) return;
  editorPage_->ShowPage(parentControl, context);
  editorPage_->LoadObject(*this);
}

std::string KT_TABLE::GetDescription() const {
  // Description "Menu" with a Desc record showing "Main" gives "Menu : Main". An empty Desc leaves
  // the plain description.
  if (const KT_RECORD* desc = FindRecord("Desc")) {
    const std::string text = desc->GetDisplayText();
    if (!text.empty()) return description + " : " + text;
  }
  return description;
}

void KT_TABLE::UpdateTreeImage() {
  if (TreeObserver* observer = Observer()) observer->StateImageChanged(*this);
}

void KT_TABLE::ListVisibleChildren(RecordList& list) const {
  list.clear();
  for (const Entry& entry : records_) {
    // Any visible KT_TABLE is listed here whatever its subclass; BuildTree additionally requires
    // KT_TABLE_OBJECT or KT_TABLE_LIST.
    const auto* table = entry.record->ValueAs<KT_TABLE>();
    if (table && table->IsVisible()) list.push_back({entry.record->GetDescription(), entry.record.get()});
  }
}

KT_RECORD* KT_TABLE::FindRecord(std::string_view key) const {
  const int index = IndexOf(key);
  return index < 0 ? nullptr : records_[static_cast<std::size_t>(index)].record.get();
}

int KT_TABLE::IndexOf(std::string_view key) const {
  for (std::size_t i = 0; i < records_.size(); ++i) {
    if (EqualsIgnoreCase(records_[i].key, key)) return static_cast<int>(i);
  }
  return -1;
}

KT_RECORD* KT_TABLE::RecordAt(int index) const {
  if (index < 0 || index >= RecordCount()) return nullptr;
  return records_[static_cast<std::size_t>(index)].record.get();
}

std::string KT_TABLE::KeyAt(int index) const {
  // -1, which IndexOf returns for a missing key, maps to "0". Any other index outside the list
  // gives an empty key.
  if (index == -1) return "0";
  if (index < 0 || index >= RecordCount()) return {};
  return records_[static_cast<std::size_t>(index)].key;
}

KT_RECORD& KT_TABLE::AddRecord(const std::string& key, std::unique_ptr<KT_RECORD> record) {
  // The returned reference survives later appends because the record lives on the heap, not in the
  // vector.
  record->SetTable(this);
  records_.push_back({key, std::move(record)});
  return *records_.back().record;
}

KT_RECORD& KT_TABLE::AddField(std::unique_ptr<KT_TYPE> value, const std::string& name_, const std::string& code,
                              const std::string& description_) {
  return AddRecord(name_, std::make_unique<KT_RECORD>(std::move(value), name_, code, description_));
}

KT_RECORD& KT_TABLE::AddTable(std::unique_ptr<KT_TABLE> table) {
  // Name, value and caption are read before the table is moved into the record. The caption is
  // GetDescription as of now, Desc record included.
  const std::string key = table->GetName();
  std::string code = table->GetValue();
  std::string caption = table->GetDescription();
  return AddRecord(key, std::make_unique<KT_RECORD>(std::move(table), key, std::move(code), std::move(caption)));
}

void KT_TABLE::ShowAsTreeRoot(TreeObserver* observer) {
  if (treeParent_) std::erase(treeParent_->treeChildren_, this);
  treeParent_ = nullptr;
  // inTree_ must be set before UpdateTreeImage, since Observer() gives nothing outside the tree.
  inTree_ = true;
  observer_ = observer;
  UpdateTreeImage();
  BuildTree();
}

void KT_TABLE::BuildTree() {
  if (!inTree_) return;
  // The old nodes are dropped first so a rebuild never lists a child twice.
  DetachTreeChildren();
  for (const Entry& entry : records_) {
    KT_TABLE* table = entry.record->ValueAs<KT_TABLE>();
    // For a record holding no table, dynamic_cast of nullptr yields nullptr, so shown is false and
    // table is not dereferenced. Subclasses such as KT_BASE pass too.
    const bool shown = dynamic_cast<KT_TABLE_OBJECT*>(table) || dynamic_cast<KT_TABLE_LIST*>(table);
    if (!shown || !table->IsVisible()) continue;
    // The table is attached first because the image update and the subtree build both need the
    // inTree_ and observer that AttachUnder sets.
    table->AttachUnder(this, observer_);
    table->UpdateTreeImage();
    table->BuildTree();
  }
}

void KT_TABLE::RemoveFromTree() {
  DetachTreeChildren();
  if (treeParent_) std::erase(treeParent_->treeChildren_, this);
  treeParent_ = nullptr;
  inTree_ = false;
  observer_ = nullptr;
}

void KT_TABLE::AttachUnder(KT_TABLE* parent, TreeObserver* observer) {
  if (treeParent_) std::erase(treeParent_->treeChildren_, this);
  treeParent_ = parent;
  parent->treeChildren_.push_back(this);
  inTree_ = true;
  observer_ = observer;
}

void KT_TABLE::DetachTreeChildren() {
  // The list is taken out first and each child's treeParent_ is cleared, so the child's
  // RemoveFromTree does not erase from the vector being walked.
  const std::vector<KT_TABLE*> children = std::exchange(treeChildren_, {});
  for (KT_TABLE* child : children) {
    child->treeParent_ = nullptr;  // already out of our list
    child->RemoveFromTree();
  }
}

void KT_TABLE::SetStateDown(std::int8_t s) {
  // Only tree children are walked, so hidden sub-tables keep their state.
  for (KT_TABLE* child : treeChildren_) {
    child->state_ = s;
    child->UpdateTreeImage();
    child->SetStateDown(s);
  }
}

void KT_TABLE::PropagateStateUp(std::int8_t s) {
  for (KT_TABLE* ancestor = treeParent_; ancestor; ancestor = ancestor->treeParent_) {
    const auto& children = ancestor->treeChildren_;
    // For example, if A is toggled to 2 while its sibling B is 1, the parent becomes 3. Each
    // higher ancestor then has a child at 3, differing from 2, and becomes 3 too.
    const bool same = std::all_of(children.begin(), children.end(), [s](const KT_TABLE* c) { return c->state_ == s; });
    ancestor->state_ = same ? s : kStateMixed;
    ancestor->UpdateTreeImage();
  }
}

void KT_TABLE::ToggleMark() {
  // Mixed (3) and modified (4) both become 1.
  state_ = state_ == kStateNotMarked ? kStateMarked : kStateNotMarked;
  UpdateTreeImage();
  SetStateDown(state_);
  PropagateStateUp(state_);
}

void KT_TABLE::RefreshTreeCaption() {
  if (TreeObserver* observer = Observer()) observer->CaptionChanged(*this);
}

void KT_BASE::UpdateTreeImage() {
  KT_TABLE::UpdateTreeImage();
  // The base update runs first; states 3 and 4 both notify.
  if (State() > kStateMarked) {
    if (TreeObserver* observer = Observer()) observer->RootModified(*this);
  }
}

}  // namespace quillon
