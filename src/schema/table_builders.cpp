/*
 * Builds the editor's table objects from the schema definitions. Each Build function makes a typed
 * table with MakeTable, from its name, caption, code, image index and the page views lends for its
 * page kind. It then fills the table with AddFields, which creates a value for each Field, lends
 * code values the special-combination form and adds a record under the field's key. Action
 * catalogues are built by BuildActionCatalogue and handed to BuildMenu, whose action fields look
 * theirs up by catalogue id. The timetable, menu and mailbox list tables get no fields here.
 */
#include "schema/table_builders.h"

#include "model/kt_action.h"
#include "schema/field_list.h"
#include "schema/schema_tables.h"
#include "schema/tree_schema.h"
#include "schema/value_factory.h"

namespace quillon::schema {
namespace {

// Matches by position: it assumes catalogues[i] is the catalogue built for kCatalogues[i]. An id
// not listed yields nullptr.
KT_ACTIONS* CatalogueOf(const ActionCatalogues& catalogues, Catalogue id) {
  for (std::size_t i = 0; i < kCatalogues.size(); ++i) {
    if (kCatalogues[i].id == id) return catalogues[i];
  }
  return nullptr;
}

// Digit strings open the special-combination editor the views lend.
void LendForm(KT_TYPE& value, const EditorViews& views) {
  // Only KT_CODE values get the form. Every other value type fails the cast and is left as it is.
  if (auto* code = dynamic_cast<KT_CODE*>(&value)) code->SetValueForm(views.codeForm);
}

// Records are added in the order of fields. Only BuildMenu passes catalogues, so action fields of
// any other table get a null catalogue.
void AddFields(KT_TABLE& table, const std::vector<Field>& fields, const EditorViews& views,
               const ActionCatalogues* catalogues = nullptr) {
  for (const Field& field : fields) {
    // An action field of a table built without catalogues gets none: it refuses every code.
    std::unique_ptr<KT_TYPE> value =
        field.kind == ValueKind::Action
            ? std::make_unique<KT_ACTION>(catalogues ? CatalogueOf(*catalogues, field.catalogue) : nullptr)
            : MakeValue(field);
    LendForm(*value, views);
    table.AddRecord(field.key,
                    std::make_unique<KT_RECORD>(std::move(value), field.name, field.code, field.description));
  }
}

// Builds a table from a schema TableDef. The image index is narrowed to int8_t.
template <class Table>
std::unique_ptr<Table> MakeTable(const TableDef& def, TableEditorPage* page) {
  return std::make_unique<Table>(std::string(def.name), std::string(def.caption), std::string(def.code), page,
                                 static_cast<std::int8_t>(def.imageIndex));
}

// Builds a numbered table such as a timetable or a menu, whose name, caption and code are computed
// from its number.
template <class Table>
std::unique_ptr<Table> MakeTable(std::string name, std::string caption, std::string code, TableEditorPage* page,
                                 int image) {
  return std::make_unique<Table>(std::move(name), std::move(caption), std::move(code), page,
                                 static_cast<std::int8_t>(image));
}

std::unique_ptr<KT_CODE> MakeArgument(const ActionArgument& argument) {
  // Each group bit of the argument's mask becomes one boolean flag of the code value. The lengths
  // are narrowed to uint8_t, so a bound above 255 would wrap.
  return std::make_unique<KT_CODE>(std::string(argument.defaultText), static_cast<std::uint8_t>(argument.minLength),
                                   static_cast<std::uint8_t>(argument.maxLength), (argument.groups & kStarPound) != 0,
                                   (argument.groups & kDialControl) != 0, (argument.groups & kPutNumber) != 0,
                                   (argument.groups & kPutLast) != 0, (argument.groups & kDigitPrefixes) != 0);
}

}  // namespace

std::unique_ptr<KT_ACTIONS> BuildActionCatalogue(const CatalogueDef& def, const EditorViews& views) {
  // The catalogue takes its default action name and the two entry flags straight from the def.
  auto catalogue =
      std::make_unique<KT_ACTIONS>(std::string(def.defaultAction), def.noDefaultEntry, def.noUserNumberEntries);
  // Walks every action of kActions in order and keeps those CatalogueHolds admits for this def.
  // The catalogue's records therefore follow kActions' order.
  for (const ActionDef& action : kActions) {
    if (!CatalogueHolds(def, action)) continue;
    // An action with an argument gets a code value built from that argument. One without gets a
    // bare KT_TYPE.
    std::unique_ptr<KT_TYPE> value =
        action.argument.present ? MakeArgument(action.argument) : std::make_unique<KT_TYPE>();
    LendForm(*value, views);
    catalogue->AddRecord(std::string(action.name),
                         std::make_unique<KT_RECORD>(std::move(value), std::string(action.name),
                                                     std::string(action.code), std::string(action.caption)));
  }
  return catalogue;
}

std::unique_ptr<KT_TABLE> BuildSysParamTable(const EditorViews& views) {
  auto table = MakeTable<RM72X_TABLE_SYSPARAM>(kSysParamTable, views.PageFor(EditorPageKind::SysParam));
  AddFields(*table, SysParamFieldList(), views);
  return table;
}

// extGroupCount is passed on to ExtTableFieldList and shapes the fields the table gets.
std::unique_ptr<KT_TABLE> BuildExtTable(int extGroupCount, const EditorViews& views) {
  auto table = MakeTable<KT_TABLE_EXTTABLE>(kExtTable, views.PageFor(EditorPageKind::ExtTable));
  AddFields(*table, ExtTableFieldList(extGroupCount), views);
  return table;
}

std::unique_ptr<KT_TABLE> BuildTimetablesList(const EditorViews& views) {
  return MakeTable<RM72X_TABLE_TIMETABLES>(kTimetablesTable, views.PageFor(EditorPageKind::Base));
}

// n gives the table's name, caption and code. menuCount is passed on to TimetableFieldList.
std::unique_ptr<KT_TABLE> BuildTimetable(int n, int menuCount, const EditorViews& views) {
  auto table = MakeTable<RM72X_TABLE_TIMETABLE>(TimetableName(n), TimetableCaption(n), TimetableCode(n),
                                                views.PageFor(EditorPageKind::Timetable), kTimetableImage);
  AddFields(*table, TimetableFieldList(menuCount), views);
  return table;
}

std::unique_ptr<KT_TABLE> BuildMenusList(const EditorViews& views) {
  return MakeTable<RM72X_TABLE_MENUS>(kMenusTable, views.PageFor(EditorPageKind::Base));
}

// The only builder that passes catalogues, so its action fields can resolve their codes.
std::unique_ptr<KT_TABLE> BuildMenu(int j, int menuCount, const ActionCatalogues& catalogues,
                                    const EditorViews& views) {
  auto table = MakeTable<RM72X_TABLE_MENU>(MenuName(j), MenuCaption(j), MenuCode(j),
                                           views.PageFor(EditorPageKind::Menu), kMenuImage);
  AddFields(*table, MenuFieldList(menuCount), views, &catalogues);
  return table;
}

std::unique_ptr<KT_TABLE> BuildMailboxesList(const EditorViews& views) {
  return MakeTable<KT_TABLE_MAILBOXES>(kMailboxesTable, views.PageFor(EditorPageKind::Base));
}

std::unique_ptr<KT_TABLE> BuildMailbox(int k, const EditorViews& views) {
  // Made directly rather than through MakeTable because KT_TABLE_MAILBOX takes the mailbox number
  // k as a sixth constructor argument.
  auto table = std::make_unique<KT_TABLE_MAILBOX>(MailboxName(k), MailboxCaption(k), MailboxCode(k),
                                                  views.PageFor(EditorPageKind::Mailbox),
                                                  static_cast<std::int8_t>(kMailboxImage), k);
  AddFields(*table, MailboxFieldList(), views);
  return table;
}

std::unique_ptr<KT_TABLE> BuildSubstTable(const EditorViews& views) {
  auto table = MakeTable<RM72X_TABLE_SUBST>(kSubstTable, views.PageFor(EditorPageKind::MsgTable));
  AddFields(*table, SubstFieldList(), views);
  return table;
}

// configId goes to DeviceInfoFieldList, which puts it in as the "ConfigID" default.
std::unique_ptr<KT_TABLE> BuildDeviceInfoTable(int configId, const EditorViews& views) {
  auto table = MakeTable<KT_TABLE_DEVICEINFO>(kDeviceInfoTable, views.PageFor(EditorPageKind::Empty));
  AddFields(*table, DeviceInfoFieldList(configId), views);
  return table;
}

// Uses the Empty page kind, as the device-information table does.
std::unique_ptr<KT_TABLE> BuildClockTable(const EditorViews& views) {
  auto table = MakeTable<KT_TABLE_CLOCK>(kClockTable, views.PageFor(EditorPageKind::Empty));
  AddFields(*table, ClockFieldList(), views);
  return table;
}

}  // namespace quillon::schema
