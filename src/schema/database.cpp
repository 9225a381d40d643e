/*
 * Builds and holds a settings database. AssembleDatabase creates the four action catalogues, then
 * the root with its six main tables and the two tables outside it, and keeps non-owning pointers
 * to the main tables. FindTable and LeafTables walk the tree through the records whose values are
 * tables. SetPrompt passes one prompt to the root, the DEVICEINFO table and the CLOCK table.
 */
#include "schema/database.h"

#include "model/kt_action.h"
#include "model/text.h"
#include "schema/table_builders.h"
#include "schema/tree_schema.h"

namespace quillon {
namespace {

// Depth-first search over the records that hold tables. Each child's name is tested before its
// subtree, so the first match in tree order wins. The table passed in is never compared itself.
KT_TABLE* FindIn(const KT_TABLE& table, std::string_view name) {
  for (int i = 0; i < table.RecordCount(); ++i) {
    KT_TABLE* child = table.RecordAt(i)->ValueAs<KT_TABLE>();
    if (!child) continue;
    if (EqualsIgnoreCase(child->GetName(), name)) return child;
    if (KT_TABLE* found = FindIn(*child, name)) return found;
  }
  return nullptr;
}

// Descends only into list tables and appends every other table, so a menu or mailbox table counts
// as a leaf even though it sits under a list. Records whose value is not a table are skipped.
void CollectLeaves(KT_TABLE& table, std::vector<KT_TABLE*>& leaves) {
  for (int i = 0; i < table.RecordCount(); ++i) {
    KT_TABLE* child = table.RecordAt(i)->ValueAs<KT_TABLE>();
    if (!child) continue;
    if (dynamic_cast<KT_TABLE_LIST*>(child)) {
      CollectLeaves(*child, leaves);
    } else {
      leaves.push_back(child);
    }
  }
}

}  // namespace

Database::Database() = default;

// Tables first, catalogues last: every action value of the tree refers to its catalogue.
Database::~Database() {
  root.reset();
  deviceInfo.reset();
  clock.reset();
  for (auto& catalogue : catalogues) catalogue.reset();
}

KT_TABLE* Database::FindTable(std::string_view name) const {
  // Without a root nothing is found, not even DEVICEINFO or CLOCK. Those two are tested before the
  // tree, so a tree table with the same name is never returned.
  if (!root) return nullptr;
  if (deviceInfo && EqualsIgnoreCase(deviceInfo->GetName(), name)) return deviceInfo.get();
  if (clock && EqualsIgnoreCase(clock->GetName(), name)) return clock.get();
  return FindIn(*root, name);
}

void Database::SetPrompt(UserPrompt* prompt) const {
  for (KT_TABLE* table : {root.get(), deviceInfo.get(), clock.get()}) {
    if (table) table->SetPrompt(prompt);
  }
}

std::vector<KT_TABLE*> Database::LeafTables() const {
  std::vector<KT_TABLE*> leaves;
  if (root) CollectLeaves(*root, leaves);
  return leaves;
}

// For "cfg/site.ini" the result is "cfg/site.messages/". A name without an extension gets
// ".messages" appended, and appending the empty path adds the trailing separator.
std::filesystem::path MessagesFolderOf(const std::filesystem::path& settingsFile) {
  std::filesystem::path folder = settingsFile;
  folder.replace_extension(".messages");
  return folder / "";
}

std::unique_ptr<Database> AssembleDatabase(const std::filesystem::path& path, const DeviceConfiguration& configuration,
                                           const EditorViews& views) {
  using namespace schema;
  auto database = std::make_unique<Database>();
  database->configuration = configuration;
  database->currentFile = path;

  // The catalogues come first: an action value binds to its catalogue when it is made.
  for (std::size_t i = 0; i < kCatalogues.size(); ++i)
    database->catalogues[i] = BuildActionCatalogue(kCatalogues[i], views);
  // Raw pointers to catalogues the database owns. They stay valid for as long as the database
  // holds them.
  const ActionCatalogues bound{database->catalogues[0].get(), database->catalogues[1].get(),
                               database->catalogues[2].get(), database->catalogues[3].get()};

  auto root = std::make_unique<KT_BASE>(
      std::string(kRootTable.name), std::string(kRootTable.caption) + path.filename().string(),
      std::to_string(configuration.ConfigID), views.PageFor(EditorPageKind::Base), kRootTable.imageIndex);
  auto sysParam = BuildSysParamTable(views);
  auto extTable = BuildExtTable(configuration.ExtGroupCount, views);
  auto timetables = BuildTimetablesList(views);
  // Timetables are numbered 1 to LineCount, while the menus and mailboxes below count from 0.
  // Every timetable and menu is given MenuCount.
  for (int n = 1; n <= configuration.LineCount; ++n)
    timetables->AddTable(BuildTimetable(n, configuration.MenuCount, views));
  auto menus = BuildMenusList(views);
  for (int j = 0; j < configuration.MenuCount; ++j)
    menus->AddTable(BuildMenu(j, configuration.MenuCount, bound, views));
  auto mailboxes = BuildMailboxesList(views);
  for (int k = 0; k < configuration.MailboxCount; ++k) mailboxes->AddTable(BuildMailbox(k, views));
  auto subst = BuildSubstTable(views);
  database->deviceInfo = BuildDeviceInfoTable(configuration.ConfigID, views);
  database->clock = BuildClockTable(views);

  // The pointers are taken before the moves below, which empty the unique_ptrs. After the moves
  // the root owns these tables, and the pointers stay valid while the root lives.
  database->sysParam = sysParam.get();
  database->extTable = extTable.get();
  database->timetables = timetables.get();
  database->menus = menus.get();
  database->mailboxes = mailboxes.get();
  database->subst = subst.get();
  root->AddTable(std::move(sysParam));
  root->AddTable(std::move(extTable));
  root->AddTable(std::move(timetables));
  root->AddTable(std::move(menus));
  root->AddTable(std::move(mailboxes));
  root->AddTable(std::move(subst));
  database->root = std::move(root);
  return database;
}

}  // namespace quillon
