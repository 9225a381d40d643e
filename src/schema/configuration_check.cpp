/*
 * Runs the configuration rules over a database and returns findings, each with a level, a rule id,
 * a table name, a field and a message. Checker builds one CallRoutes and the permitted number
 * groups up front, then passes over timetables, menus, mailboxes and voice files in that order,
 * and finally sorts the findings by the position of their table among the database's leaf tables.
 * Each finding is tied to a table by name, which is how the call-flow graph marks its nodes.
 */
#include "schema/configuration_check.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <system_error>

#include "audio/byte_stream.h"
#include "audio/wav_reader.h"
#include "model/kt_file.h"
#include "schema/call_routes.h"

namespace quillon {
namespace {

namespace fs = std::filesystem;

// A group of permitted numbers: one number, or a range of numbers of one length.
struct NumberGroup {
  std::string from;
  std::string to;
  // Same length as from, then text comparison, which for equal-length digit strings matches
  // numeric order: the group 100-199 holds "150" but not "99" or "1500".
  bool Holds(const std::string& number) const { return number.size() == from.size() && from <= number && number <= to; }
};

// One group per permitted-number record; empty and "-" records are skipped, and a value splits at
// its first dash, so "205" is the group 205..205.
std::vector<NumberGroup> PermittedGroups(const Database& database) {
  std::vector<NumberGroup> groups;
  if (!database.extTable) return groups;
  for (int i = 0; i < database.extTable->RecordCount(); ++i) {
    const std::string value = database.extTable->RecordAt(i)->GetValue();
    if (IsNoNumber(value)) continue;
    const std::size_t dash = value.find('-');
    if (dash == std::string::npos) {
      groups.push_back({value, value});
    } else {
      groups.push_back({value.substr(0, dash), value.substr(dash + 1)});
    }
  }
  return groups;
}

std::string MenuName(int number) {
  return "меню " + std::to_string(number);
}

// Two parser results have their own texts; every other result, including a header that parsed but
// has a zero sample rate, gets the general one.
std::string WavRefusal(int result) {
  switch (result) {
    case 201:
      return "это не файл WAV";
    case 202:
      return "звук в файле не в формате PCM (сжатый или с плавающей точкой)";
    default:
      return "данные файла повреждены или не поддерживаются (допустимы 8 и 16 бит, моно и стерео)";
  }
}

class Checker {
 public:
  // The routes and groups are built once and shared by all passes; options_ is held by reference
  // and must outlive the checker.
  Checker(const Database& database, const CheckOptions& options)
      : database_(database), options_(options), routes_(database), groups_(PermittedGroups(database)) {}

  std::vector<Finding> Run() {
    CheckTimetables();
    CheckMenus();
    CheckMailboxes();
    CheckVoiceFiles();
    // The stable sort keeps, within one table, the order in which the passes added findings.
    SortInTreeOrder();
    return std::move(findings_);
  }

 private:
  void Add(FindingLevel level, std::string rule, const KT_TABLE& table, std::string field, std::string message) {
    // Stores the table's name rather than the table.
    findings_.push_back({level, std::move(rule), table.GetName(), std::move(field), std::move(message)});
  }
  void Error(std::string rule, const KT_TABLE& table, std::string field, std::string message) {
    Add(FindingLevel::Error, std::move(rule), table, std::move(field), std::move(message));
  }
  void Warning(std::string rule, const KT_TABLE& table, std::string field, std::string message) {
    Add(FindingLevel::Warning, std::move(rule), table, std::move(field), std::move(message));
  }

  void CheckTimetables() {
    // A line that answers with an empty menu is normal in a fresh database; once menus are being
    // configured it means a period of the day was forgotten.
    if (routes_.AnyMenuConfigured()) {
      // One warning per timetable and menu field.
      std::set<std::pair<const KT_TABLE*, std::string>> reported;
      for (const CallEntry& entry : routes_.Entries()) {
        if (routes_.MenuConfigured(entry.menu) || !reported.insert({entry.timetable, entry.menuField}).second) continue;
        Warning("entry-menu-empty", *entry.timetable, entry.menuField,
                "Режим «" + entry.mode + "» начинается с меню " + std::to_string(entry.menu) +
                    ", которое не настроено: звонящий не услышит ничего");
      }
    }

    // The operator of a period is needed as soon as a menu reachable in that period transfers to him.
    std::set<std::pair<const KT_TABLE*, std::string>> operatorReported;
    for (const CallEntry& entry : routes_.Entries()) {
      // Only periods whose operator field holds no number are checked; for them a breadth-first
      // walk from the period's first menu looks for a reachable menu with an operator action.
      if (!IsNoNumber(FieldValue(*entry.timetable, entry.operatorField))) continue;
      const std::vector<bool> reach = routes_.ReachableFrom(entry.menu);
      for (int j = 0; j < routes_.MenuCount(); ++j) {
        if (!reach[static_cast<std::size_t>(j)] || !MenuTransfersToOperator(*routes_.Menu(j))) continue;
        // Keyed by the operator field, so the day-off and holiday periods of one timetable, which
        // share DayOffOperNum, give at most one error; the break stops at the first such menu per
        // period.
        if (operatorReported.insert({entry.timetable, entry.operatorField}).second) {
          Error("operator-missing", *entry.timetable, entry.operatorField,
                "Меню " + std::to_string(j) + " переводит вызов на оператора (режим «" + entry.mode +
                    "»), а номер оператора не задан");
        }
        break;
      }
    }

    for (KT_TABLE* timetable : routes_.UsedTimetables()) {
      for (int d = 1; d <= 7; ++d) {
        const std::string index = "[" + std::to_string(d) + "]";
        const std::string start = FieldValue(*timetable, "DayStart" + index);
        const std::string end = FieldValue(*timetable, "DayEnd" + index);
        // Compared as text, so the order holds only when both values are written in the same fixed
        // width; an empty start never counts as later.
        if (start > end) {
          Warning("workday-inverted", *timetable, "DayStart" + index,
                  "Рабочий день начинается (" + start + ") позже, чем заканчивается (" + end + ")");
        }
      }
    }

    // With one shared timetable, every later timetable record that was edited gets a warning at
    // its first changed field.
    if (!routes_.SeparateTimetables() && database_.timetables) {
      for (int i = 1; i < database_.timetables->RecordCount(); ++i) {
        const KT_TABLE* timetable = database_.timetables->RecordAt(i)->ValueAs<KT_TABLE>();
        if (!timetable) continue;
        const std::string field = routes_.FirstChangedField(*timetable);
        if (field.empty()) continue;
        Warning("timetable-unused", *timetable, field,
                "Расписание не действует: в системных параметрах выбрано общее расписание для всех линий");
      }
    }
  }

  // True when any event, time-out and fax included, uses the operator action.
  static bool MenuTransfersToOperator(const KT_TABLE& menu) {
    for (const MenuEventField& event : MenuEventFields()) {
      if (SplitAction(FieldValue(menu, event.field)).code == action::kOperator) return true;
    }
    return false;
  }

  void CheckMenus() {
    for (int j = 0; j < routes_.MenuCount(); ++j) {
      const KT_TABLE& menu = *routes_.Menu(j);
      for (const MenuLink& link : routes_.Links(j)) {
        if (link.fallback) continue;  // limited to existing menus by their own fields
        const std::string event = "Клавиша «" + link.key + "»";
        // A target of -1 or beyond the last menu is missing; an existing target is still an error
        // while it is unedited.
        if (!routes_.Menu(link.to)) {
          Error("menu-target-missing", menu, link.field,
                event + ": переход к меню, которого нет (меню этой конфигурации: 0–" +
                    std::to_string(routes_.MenuCount() - 1) + ")");
        } else if (!routes_.MenuConfigured(link.to)) {
          Error("menu-target-empty", menu, link.field,
                event + ": переход к " + MenuName(link.to) + ", которое не настроено");
        }
      }
      for (const MenuEventField& event : MenuEventFields()) CheckNumbers(menu, event);

      // Configured yet reached by no entry through any action or fallback link.
      if (routes_.MenuConfigured(j) && !routes_.MenuReachable(j)) {
        Warning("menu-unreachable", menu, "Desc",
                "Меню настроено, но ни одно расписание и ни одно другое меню к нему не ведут");
      }
      // Checked only for reachable menus whose Message holds no file.
      if (routes_.MenuReachable(j) && IsNoNumber(FieldValue(menu, "Message")) && ExpectsInput(menu)) {
        Warning("menu-without-greeting", menu, "Message",
                "Меню ждет ввода, но не воспроизводит сообщение: звонящий не узнает, что нажимать");
      }
    }
  }

  static bool ExpectsInput(const KT_TABLE& menu) {
    for (const MenuEventField& event : MenuEventFields()) {
      // Time-out and fax need no key press; any other event whose code is not the ignore code, an
      // empty field included, means the menu waits for input.
      if (event.field == "ActionTO" || event.field == "ActionFAX") continue;
      if (SplitAction(FieldValue(menu, event.field)).code != action::kIgnore) return true;
    }
    return false;
  }

  void CheckNumbers(const KT_TABLE& menu, const MenuEventField& event) {
    const StoredAction stored = SplitAction(FieldValue(menu, event.field));
    // Fixed transfer, message and read actions need a permitted number; dial needs only a
    // non-empty argument.
    const bool fixed = stored.code == action::kTransferFixed || stored.code == action::kMessageFixed ||
                       stored.code == action::kReadFixed;
    if (!fixed && stored.code != action::kDial) return;
    const std::string key = "Клавиша «" + std::string(event.key) + "»";
    if (stored.argument.empty()) {
      Error("number-missing", menu, std::string(event.field), key + ": номер для действия не задан");
      return;
    }
    if (!fixed) return;
    const bool permitted = std::any_of(groups_.begin(), groups_.end(),
                                       [&](const NumberGroup& group) { return group.Holds(stored.argument); });
    if (!permitted) {
      Error("number-not-permitted", menu, std::string(event.field),
            key + ": номер " + stored.argument + " не входит ни в одну группу разрешенных номеров");
    }
    // Messages and reads also need a mailbox owning that number; one field can get both the
    // permission error and the mailbox error.
    if (stored.code != action::kTransferFixed && !MailboxExists(stored.argument)) {
      Error("mailbox-missing", menu, std::string(event.field),
            key + ": почтового ящика с номером " + stored.argument + " нет");
    }
  }

  // Exact text match against each mailbox's OwnerNum; no mailbox table means no mailbox.
  bool MailboxExists(const std::string& number) const {
    if (!database_.mailboxes) return false;
    for (int i = 0; i < database_.mailboxes->RecordCount(); ++i) {
      const KT_TABLE* mailbox = database_.mailboxes->RecordAt(i)->ValueAs<KT_TABLE>();
      if (mailbox && FieldValue(*mailbox, "OwnerNum") == number) return true;
    }
    return false;
  }

  void CheckMailboxes() {
    if (!database_.mailboxes) return;
    std::map<std::string, int> owners;  // number -> the mailbox that has it first
    for (int i = 0; i < database_.mailboxes->RecordCount(); ++i) {
      const KT_TABLE* mailbox = database_.mailboxes->RecordAt(i)->ValueAs<KT_TABLE>();
      if (!mailbox) continue;
      const std::string owner = FieldValue(*mailbox, "OwnerNum");
      // Mailboxes with no owner number skip all three checks.
      if (!IsNoNumber(owner)) {
        // The error names the index of the mailbox that took the number first.
        const auto [first, inserted] = owners.emplace(owner, i);
        if (!inserted) {
          Error("mailbox-owner-duplicate", *mailbox, "OwnerNum",
                "Номер " + owner + " уже принадлежит ящику " + std::to_string(first->second) +
                    ": сообщения попадут только в один из них");
        }
        // The password is compared with the value the reference database holds in the same field.
        if (FieldValue(*mailbox, "Pwd") == routes_.DefaultValue(*mailbox, "Pwd")) {
          Warning("mailbox-default-password", *mailbox, "Pwd",
                  "У ящика остался пароль по умолчанию: его сообщения может прослушать любой");
        }
        if (FieldValue(*mailbox, "CallFwdMode") == "1" && IsNoNumber(FieldValue(*mailbox, "CallFwdNum"))) {
          Error("forward-number-missing", *mailbox, "CallFwdNum",
                "Включена переадресация на другой номер, но номер не задан");
        }
      }
    }
  }

  // Folder priority: the options, then the database's own setting, then the folder derived from
  // the current file; empty otherwise.
  fs::path MessagesFolder() const {
    if (!options_.messagesFolder.empty()) return options_.messagesFolder;
    if (!database_.messagesFolder.empty()) return database_.messagesFolder;
    if (!database_.currentFile.empty()) return MessagesFolderOf(database_.currentFile);
    return {};
  }

  void CheckVoiceFiles() {
    const fs::path folder = MessagesFolder();
    for (const KT_TABLE* table : database_.LeafTables()) {
      for (int i = 0; i < table->RecordCount(); ++i) {
        const KT_RECORD& record = *table->RecordAt(i);
        // Only file-valued records with a name are checked; the file is looked for in a subfolder
        // named by the table's value followed by the record's code.
        if (!record.ValueAs<KT_FILE>()) continue;
        const std::string name = record.GetValue();
        if (IsNoNumber(name)) continue;
        CheckVoiceFile(*table, table->KeyAt(i), folder / (table->GetValue() + record.Code()) / name);
      }
    }
  }

  void CheckVoiceFile(const KT_TABLE& table, const std::string& field, const fs::path& path) {
    std::error_code error;
    // The error_code overload reports an unreadable path as missing instead of throwing.
    if (!fs::is_regular_file(path, error)) {
      Error("voice-file-missing", table, field,
            "Файла " + path.filename().string() + " нет в папке сообщений (" + path.parent_path().filename().string() +
                ")");
      return;
    }
    std::ifstream in(path, std::ios::binary);
    ByteReader reader(in);
    const WavHeader header = ParseWavHeader(reader);
    // A zero sample rate is refused here, which also keeps the division below from dividing by
    // zero.
    if (header.result != wvOk || header.format.sampleRate == 0) {
      Error("voice-file-refused", table, field,
            "Файл " + path.filename().string() + " не будет преобразован: " + WavRefusal(header.result));
      return;
    }
    // The length check runs only when the device's free memory is known.
    if (!options_.deviceFreeBytes) return;
    // Both values are truncated to whole seconds: 80000 frames at 8000 Hz give 10 s. Each file is
    // compared alone with all the free space.
    const long long seconds = static_cast<long long>(header.frames) / header.format.sampleRate;
    const long long freeSeconds = *options_.deviceFreeBytes / kDeviceBytesPerSecond;
    if (seconds > freeSeconds) {
      Warning("voice-file-too-long", table, field,
              "Файл " + path.filename().string() + " длится " + std::to_string(seconds) +
                  " с, а в памяти устройства свободно " + std::to_string(freeSeconds) + " с");
    }
  }

  void SortInTreeOrder() {
    std::map<std::string, std::size_t> order;
    const std::vector<KT_TABLE*> leaves = database_.LeafTables();
    // emplace keeps the first position of a name that occurs twice.
    for (std::size_t i = 0; i < leaves.size(); ++i) order.emplace(leaves[i]->GetName(), i);
    // order[] inserts 0 for a table not among the leaves, so its findings sort with those of the
    // first leaf.
    std::stable_sort(findings_.begin(), findings_.end(),
                     [&](const Finding& a, const Finding& b) { return order[a.table] < order[b.table]; });
  }

  const Database& database_;
  const CheckOptions& options_;
  CallRoutes routes_;
  std::vector<NumberGroup> groups_;
  std::vector<Finding> findings_;
};

}  // namespace

std::vector<Finding> CheckConfiguration(const Database& database, const CheckOptions& options) {
  return Checker(database, options).Run();
}

std::size_t CountFindings(const std::vector<Finding>& findings, FindingLevel level) {
  return static_cast<std::size_t>(
      std::count_if(findings.begin(), findings.end(), [level](const Finding& f) { return f.level == level; }));
}

std::string LevelText(FindingLevel level) {
  // Any level other than Error reads as a warning.
  return level == FindingLevel::Error ? "ошибка" : "предупреждение";
}

}  // namespace quillon
