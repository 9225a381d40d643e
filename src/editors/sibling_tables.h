#pragma once
// The lists of tables a page offers in its drop-downs (menus, timetables, mailboxes): found from the
// shown table by walking up to the root, so that a page never keeps a database reference of its own.

#include <QStringList>
#include <string_view>

class QComboBox;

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

}  // namespace quillon
