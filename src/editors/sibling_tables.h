#pragma once
// The lists of tables a page offers in its drop-downs (menus, timetables, mailboxes): found from the
// shown table by walking up to the root, so that a page never keeps a database reference of its own.

#include <QStringList>
#include <initializer_list>
#include <string_view>

class QComboBox;
class QLabel;
class QWidget;

namespace quillon {

class KT_TABLE;

// The list called listName held by the table or by one of its ancestors; nothing when there is none.
KT_TABLE* ListAbove(const KT_TABLE& table, std::string_view listName);
// The captions of the list's visible sub-tables, in order (none without a list).
QStringList VisibleCaptions(const KT_TABLE* list);
// The visible sub-table at a position of that caption list; nothing outside it.
KT_TABLE* VisibleChildAt(const KT_TABLE* list, int position);

// Replaces a drop-down's entries without telling its listeners.
void ReplaceItems(QComboBox* combo, const QStringList& items);

// Copies the settings of one table of a list into another of the same kind: every record of target
// takes, through its tracked setter, the stored value of source's record at the same position, except
// the records listed under one of the skipped keys.
void CopyRecords(const KT_TABLE& source, KT_TABLE& target, std::initializer_list<std::string_view> skippedKeys = {});

// "Копировать из:" and its drop-down list (entries chosen only from the list) at the end of a page header.
struct CopyChooser {
  QLabel* label = nullptr;
  QComboBox* list = nullptr;
};
CopyChooser AddCopyChooser(QWidget* header, const QString& labelName);

}  // namespace quillon
