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

std::unique_ptr<KT_ACTIONS> BuildActionCatalogue(const CatalogueDef& catalogue);

std::unique_ptr<KT_TABLE> BuildSysParamTable();
std::unique_ptr<KT_TABLE> BuildExtTable(int extGroupCount);
std::unique_ptr<KT_TABLE> BuildTimetablesList();
std::unique_ptr<KT_TABLE> BuildTimetable(int n, int menuCount);  // n counts from 1
std::unique_ptr<KT_TABLE> BuildMenusList();
// Action fields bind to the catalogues given (in the order of kCatalogues), not owned.
std::unique_ptr<KT_TABLE> BuildMenu(int j, int menuCount, const ActionCatalogues& catalogues);  // j counts from 0
std::unique_ptr<KT_TABLE> BuildMailboxesList();
std::unique_ptr<KT_TABLE> BuildMailbox(int k);  // k counts from 0
std::unique_ptr<KT_TABLE> BuildSubstTable();
std::unique_ptr<KT_TABLE> BuildDeviceInfoTable(int configId);
std::unique_ptr<KT_TABLE> BuildClockTable();

}  // namespace quillon::schema
