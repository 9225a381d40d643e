#pragma once
// Builders of the database's tables, each with every record at its default.

#include <array>
#include <memory>

#include "model/device_configuration.h"
#include "model/kt_table.h"
#include "schema/action_catalogue_schema.h"

namespace quillon {
class KT_ACTIONS;
}

namespace quillon::schema {

using ActionCatalogues = std::array<KT_ACTIONS*, 4>;

// Every builder gives its tables the page of their kind and its digit strings the value form that
// views lends (nothing when views lends nothing).

std::unique_ptr<KT_ACTIONS> BuildActionCatalogue(const CatalogueDef& catalogue, const EditorViews& views);

std::unique_ptr<KT_TABLE> BuildSysParamTable(const EditorViews& views);
std::unique_ptr<KT_TABLE> BuildExtTable(int extGroupCount, const EditorViews& views);
std::unique_ptr<KT_TABLE> BuildTimetablesList(const EditorViews& views);
std::unique_ptr<KT_TABLE> BuildTimetable(int n, int menuCount, const EditorViews& views);  // n counts from 1
std::unique_ptr<KT_TABLE> BuildMenusList(const EditorViews& views);
// Action fields bind to the catalogues given (in the order of kCatalogues), not owned.
std::unique_ptr<KT_TABLE> BuildMenu(int j, int menuCount, const ActionCatalogues& catalogues,
                                    const EditorViews& views);  // j counts from 0
std::unique_ptr<KT_TABLE> BuildMailboxesList(const EditorViews& views);
std::unique_ptr<KT_TABLE> BuildMailbox(int k, const EditorViews& views);  // k counts from 0
std::unique_ptr<KT_TABLE> BuildSubstTable(const EditorViews& views);
std::unique_ptr<KT_TABLE> BuildDeviceInfoTable(int configId, const EditorViews& views);
std::unique_ptr<KT_TABLE> BuildClockTable(const EditorViews& views);

}  // namespace quillon::schema
