#include "schema/table_builders.h"

#include "model/kt_action.h"
#include "schema/field_list.h"
#include "schema/schema_tables.h"
#include "schema/tree_schema.h"
#include "schema/value_factory.h"

namespace quillon::schema {
namespace {

KT_ACTIONS* CatalogueOf(const ActionCatalogues& catalogues, Catalogue id) {
  for (std::size_t i = 0; i < kCatalogues.size(); ++i) {
    if (kCatalogues[i].id == id) return catalogues[i];
  }
  return nullptr;
}

void AddFields(KT_TABLE& table, const std::vector<Field>& fields, const ActionCatalogues* catalogues = nullptr) {
  for (const Field& field : fields) {
    std::unique_ptr<KT_TYPE> value = field.kind == ValueKind::Action
                                         ? std::make_unique<KT_ACTION>(CatalogueOf(*catalogues, field.catalogue))
                                         : MakeValue(field);
    table.AddRecord(field.key,
                    std::make_unique<KT_RECORD>(std::move(value), field.name, field.code, field.description));
  }
}

template <class Table>
std::unique_ptr<Table> MakeTable(const TableDef& def, EditorPageKind page) {
  return std::make_unique<Table>(std::string(def.name), std::string(def.caption), std::string(def.code),
                                 EditorPageFor(page), static_cast<std::int8_t>(def.imageIndex));
}

template <class Table>
std::unique_ptr<Table> MakeTable(std::string name, std::string caption, std::string code, EditorPageKind page,
                                 int image) {
  return std::make_unique<Table>(std::move(name), std::move(caption), std::move(code), EditorPageFor(page),
                                 static_cast<std::int8_t>(image));
}

std::unique_ptr<KT_CODE> MakeArgument(const ActionArgument& argument) {
  return std::make_unique<KT_CODE>(std::string(argument.defaultText), static_cast<std::uint8_t>(argument.minLength),
                                   static_cast<std::uint8_t>(argument.maxLength), (argument.groups & kStarPound) != 0,
                                   (argument.groups & kDialControl) != 0, (argument.groups & kPutNumber) != 0,
                                   (argument.groups & kPutLast) != 0, (argument.groups & kDigitPrefixes) != 0);
}

}  // namespace

std::unique_ptr<KT_ACTIONS> BuildActionCatalogue(const CatalogueDef& def) {
  auto catalogue =
      std::make_unique<KT_ACTIONS>(std::string(def.defaultAction), def.noDefaultEntry, def.noUserNumberEntries);
  for (const ActionDef& action : kActions) {
    if (!CatalogueHolds(def, action)) continue;
    std::unique_ptr<KT_TYPE> value =
        action.argument.present ? MakeArgument(action.argument) : std::make_unique<KT_TYPE>();
    catalogue->AddRecord(std::string(action.name),
                         std::make_unique<KT_RECORD>(std::move(value), std::string(action.name),
                                                     std::string(action.code), std::string(action.caption)));
  }
  return catalogue;
}

std::unique_ptr<KT_TABLE> BuildSysParamTable() {
  auto table = MakeTable<RM72X_TABLE_SYSPARAM>(kSysParamTable, EditorPageKind::SysParam);
  AddFields(*table, SysParamFieldList());
  return table;
}

std::unique_ptr<KT_TABLE> BuildExtTable(int extGroupCount) {
  auto table = MakeTable<KT_TABLE_EXTTABLE>(kExtTable, EditorPageKind::ExtTable);
  AddFields(*table, ExtTableFieldList(extGroupCount));
  return table;
}

std::unique_ptr<KT_TABLE> BuildTimetablesList() {
  return MakeTable<RM72X_TABLE_TIMETABLES>(kTimetablesTable, EditorPageKind::Base);
}

std::unique_ptr<KT_TABLE> BuildTimetable(int n, int menuCount) {
  auto table = MakeTable<RM72X_TABLE_TIMETABLE>(TimetableName(n), TimetableCaption(n), TimetableCode(n),
                                                EditorPageKind::Timetable, kTimetableImage);
  AddFields(*table, TimetableFieldList(menuCount));
  return table;
}

std::unique_ptr<KT_TABLE> BuildMenusList() {
  return MakeTable<RM72X_TABLE_MENUS>(kMenusTable, EditorPageKind::Base);
}

std::unique_ptr<KT_TABLE> BuildMenu(int j, int menuCount, const ActionCatalogues& catalogues) {
  auto table = MakeTable<RM72X_TABLE_MENU>(MenuName(j), MenuCaption(j), MenuCode(j), EditorPageKind::Menu, kMenuImage);
  AddFields(*table, MenuFieldList(menuCount), &catalogues);
  return table;
}

std::unique_ptr<KT_TABLE> BuildMailboxesList() {
  return MakeTable<KT_TABLE_MAILBOXES>(kMailboxesTable, EditorPageKind::Base);
}

std::unique_ptr<KT_TABLE> BuildMailbox(int k) {
  auto table = std::make_unique<KT_TABLE_MAILBOX>(MailboxName(k), MailboxCaption(k), MailboxCode(k),
                                                  EditorPageFor(EditorPageKind::Mailbox),
                                                  static_cast<std::int8_t>(kMailboxImage), k);
  AddFields(*table, MailboxFieldList());
  return table;
}

std::unique_ptr<KT_TABLE> BuildSubstTable() {
  auto table = MakeTable<RM72X_TABLE_SUBST>(kSubstTable, EditorPageKind::MsgTable);
  AddFields(*table, SubstFieldList());
  return table;
}

std::unique_ptr<KT_TABLE> BuildDeviceInfoTable(int configId) {
  auto table = MakeTable<KT_TABLE_DEVICEINFO>(kDeviceInfoTable, EditorPageKind::Empty);
  AddFields(*table, DeviceInfoFieldList(configId));
  return table;
}

std::unique_ptr<KT_TABLE> BuildClockTable() {
  auto table = MakeTable<KT_TABLE_CLOCK>(kClockTable, EditorPageKind::Empty);
  AddFields(*table, ClockFieldList());
  return table;
}

}  // namespace quillon::schema
