#pragma once
// Marks for the next transfer exactly the tables a comparison found different, so that "write only what
// changed" (or read it back) is one step.

#include <string>
#include <vector>

#include "schema/database.h"

namespace quillon {

// Unmarks the whole tree of database, then marks each named table that is shown in the tree (with what
// is under it), as clicks on their state images would. Returns how many tables were marked.
int MarkOnlyTables(Database& database, const std::vector<std::string>& tableNames);

}  // namespace quillon
