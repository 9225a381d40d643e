/*
 * Builds databases with AssembleDatabase from the built-in device configuration and checks what
 * comes out: the table tree under KT_BASE with its captions, codes, images and record counts; the
 * order in which leaf tables are transferred; and the keys, texts and defaults of the records in
 * each kind of table. It also checks the limits each field keeps through SetValue, and how the
 * configuration's counts size the lists. Further tests cover how the four action catalogues differ
 * and bind to menu fields, and how captions follow record values. The last ones check that editor
 * pages, value forms and prompts lent to one database reach only that database's tables and
 * values, however deep they sit.
 */
#include <gtest/gtest.h>

#include <map>

#include "../model/scripted_prompt.h"
#include "model/kt_action.h"
#include "schema/database.h"
#include "schema/schema_tables.h"

namespace quillon {
namespace {

// The first entry of DeviceConfigurations serves as the built-in configuration in every test.
const DeviceConfiguration& BuiltIn() {
  return DeviceConfigurations().front();
}

std::unique_ptr<Database> Fresh() {
  return AssembleDatabase("/x/abc.qcf", BuiltIn());
}

// Record keys in table order, so a whole table can be compared with one expected vector.
std::vector<std::string> Keys(const KT_TABLE& table) {
  std::vector<std::string> keys;
  for (int i = 0; i < table.RecordCount(); ++i) keys.push_back(table.KeyAt(i));
  return keys;
}

TEST(Assembly, TreeOfTheBuiltInConfiguration) {
  const auto db = Fresh();
  EXPECT_EQ(db->root->GetName(), "KT_BASE");
  EXPECT_EQ(db->root->GetDescription(), "База настроек: abc.qcf");
  EXPECT_EQ(db->root->GetValue(), "58");
  // Six top-level tables in this order. DEVICEINFO and CLOCK are found by FindTable, yet they are
  // not among the root's keys.
  EXPECT_EQ(Keys(*db->root),
            (std::vector<std::string>{"SYSPARAM", "EXTTABLE", "TIMETABLES", "MENUS", "MAILBOXES", "SUBST"}));
  struct Case {
    std::string name, caption, code;
    int image, records;
    bool list;
  };
  // Each row gives name, caption, code, image index, record count and whether the table is a list.
  // List codes end in XX, and a child's code is the list's digit followed by its two-digit number,
  // so MENU(39) is 539. Only timetable 1 carries the common caption.
  const Case cases[] = {
      {"SYSPARAM", "системные параметры", "0", -1, 27, false},
      {"EXTTABLE", "группы разрешенных номеров", "1", -2, 20, false},
      {"TIMETABLES", "расписания работы", "3XX", -4, 6, true},
      {"TIMETABLE(1)", "общее/линия 1", "301", -4, 63, false},
      {"TIMETABLE(2)", "линия 2", "302", -4, 63, false},
      {"TIMETABLE(6)", "линия 6", "306", -4, 63, false},
      {"MENUS", "голосовые меню", "5XX", -6, 40, true},
      {"MENU(0)", "меню 0", "500", -6, 27, false},
      {"MENU(39)", "меню 39", "539", -6, 27, false},
      {"MAILBOXES", "почтовые ящики", "6XX", -7, 20, true},
      {"MAILBOX(0)", "ящик 0: свободен", "600", -7, 16, false},
      {"MAILBOX(19)", "ящик 19: свободен", "619", -7, 16, false},
      {"SUBST", "служебные сообщения", "7", -1, 6, false},
      {"DEVICEINFO", "данные о системе", "90", -8, 6, false},
      {"CLOCK", "часы", "91", -9, 3, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const KT_TABLE* table = db->FindTable(c.name);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->GetName(), c.name);
    EXPECT_EQ(table->GetDescription(), c.caption);
    EXPECT_EQ(table->GetValue(), c.code);
    EXPECT_EQ(table->ImageIndex(), c.image);
    EXPECT_EQ(table->RecordCount(), c.records);
    EXPECT_EQ(dynamic_cast<const KT_TABLE_LIST*>(table) != nullptr, c.list);
    EXPECT_EQ(table->State(), KT_TABLE::kStateNotMarked);
    EXPECT_TRUE(table->IsVisible());
  }
  // The configuration's counts bound the lists: menus run from 0 to 39 and timetables from 1 to 6.
  EXPECT_EQ(db->FindTable("MENU(40)"), nullptr);
  EXPECT_EQ(db->FindTable("TIMETABLE(7)"), nullptr);
  // The record linking a table holds its name, object code and caption.
  const KT_RECORD* link = db->menus->FindRecord("MENU(7)");
  ASSERT_NE(link, nullptr);
  EXPECT_EQ(link->Name(), "MENU(7)");
  EXPECT_EQ(link->Code(), "507");
  EXPECT_EQ(link->Description(), "меню 7");
}

TEST(Assembly, LeafTablesInTransferOrder) {
  const auto db = Fresh();
  // LeafTables follows the root's order and expands each list into its tables. It leaves out the
  // lists themselves, DEVICEINFO and CLOCK, giving 2 + 6 + 40 + 20 + 1 = 69.
  std::vector<std::string> expected{"SYSPARAM", "EXTTABLE"};
  for (int n = 1; n <= 6; ++n) expected.push_back("TIMETABLE(" + std::to_string(n) + ")");
  for (int j = 0; j < 40; ++j) expected.push_back("MENU(" + std::to_string(j) + ")");
  for (int k = 0; k < 20; ++k) expected.push_back("MAILBOX(" + std::to_string(k) + ")");
  expected.push_back("SUBST");
  std::vector<std::string> names;
  for (const KT_TABLE* leaf : db->LeafTables()) names.push_back(leaf->GetName());
  EXPECT_EQ(names, expected);
  EXPECT_EQ(names.size(), 69u);
}

TEST(Assembly, ConfigurationSizesTheTree) {
  // A copy of the built-in configuration with smaller counts; AssembleDatabase sizes each list and
  // EXTTABLE from these counts.
  DeviceConfiguration small = BuiltIn();
  small.LineCount = 1;
  small.MenuCount = 3;
  small.MailboxCount = 2;
  small.ExtGroupCount = 4;
  const auto db = AssembleDatabase("/x/small.qcf", small);
  ASSERT_EQ(db->timetables->RecordCount(), 1);
  // With a single line, the only timetable still gets the common caption.
  EXPECT_EQ(db->timetables->RecordAt(0)->Value().GetDescription(), "общее/линия 1");
  EXPECT_EQ(db->menus->RecordCount(), 3);
  EXPECT_EQ(db->mailboxes->RecordCount(), 2);
  EXPECT_EQ(Keys(*db->extTable),
            (std::vector<std::string>{"ExtTable[0]", "ExtTable[1]", "ExtTable[2]", "ExtTable[3]"}));
  // Menu numbers follow the configuration's menu count.
  testing::ScriptedPrompt prompt;
  db->SetPrompt(&prompt);
  // With MenuCount 3, DayMenu takes 2 and refuses 3, so menu numbers run from 0 to MenuCount - 1.
  // The lent prompt receives the refusal.
  EXPECT_TRUE(db->FindTable("TIMETABLE(1)")->FindRecord("DayMenu")->SetValue("2"));
  EXPECT_FALSE(db->FindTable("TIMETABLE(1)")->FindRecord("DayMenu")->SetValue("3"));
}

// Record order is the order of the device line.
TEST(Assembly, RecordOrderOfEachTable) {
  const auto db = Fresh();
  // The key СodeXferLocal begins with a Cyrillic letter; RecordTexts shows that a Latin spelling
  // finds nothing.
  EXPECT_EQ(Keys(*db->sysParam),
            (std::vector<std::string>{
                "Password[1]",     "Password[2]",    "Password[3]",       "AdminModeCode", "SeparateTimetables",
                "PulseDialing",    "DTMFLenMs",      "FlashLenMs",        "GainRxdB12",    "GainTxdB12",
                "AGCDisabled",     "XferMode",       "WaitAfterPickupMs", "InDiscLenMs",   "СodeXferLocal",
                "CodeReturnLocal", "CodeXferCOCall", "CodeReturnCOCall",  "COCallMask",    "COCallSubst",
                "CodeMsgLampOn",   "CodeMsgLampOff", "CodeRingback",      "CodeBusy",      "CodeDND",
                "CodeAnswer",      "CodeDisc"}));
  // Nine fixed records, then DayStart and DayEnd for days 1 to 7, then four holiday groups for
  // holidays 0 to 9: 9 + 14 + 40 = 63.
  std::vector<std::string> timetable{"DayMenu",      "NightMenu",  "DayOffMenu",   "DayNRings",    "NightNRings",
                                     "DayOffNRings", "DayOperNum", "NightOperNum", "DayOffOperNum"};
  for (const char* prefix : {"DayStart[", "DayEnd["}) {
    for (int d = 1; d <= 7; ++d) timetable.push_back(prefix + std::to_string(d) + "]");
  }
  for (const char* prefix : {"UseHoliday[", "HolidayStart[", "HolidayEnd[", "HolidayMenu["}) {
    for (int h = 0; h <= 9; ++h) timetable.push_back(prefix + std::to_string(h) + "]");
  }
  EXPECT_EQ(Keys(*db->FindTable("TIMETABLE(3)")), timetable);
  // The digit actions run 1 to 9 and then 0, followed by star, pound and fax.
  EXPECT_EQ(Keys(*db->FindTable("MENU(5)")),
            (std::vector<std::string>{
                "Desc",          "Message",       "ActionTO",      "ActionDTMF[1]", "ActionDTMF[2]", "ActionDTMF[3]",
                "ActionDTMF[4]", "ActionDTMF[5]", "ActionDTMF[6]", "ActionDTMF[7]", "ActionDTMF[8]", "ActionDTMF[9]",
                "ActionDTMF[0]", "ActionSTAR",    "ActionPOUND",   "ActionFAX",     "Wait1stDigit",  "WaitInterDigit",
                "WaitForAnswer", "MenuBadInput",  "MenuDialError", "MenuBusy",      "MenuBusyMB",    "MenuNA",
                "MenuNAMB",      "MenuOperBusy",  "MenuOperNA"}));
  EXPECT_EQ(Keys(*db->FindTable("MAILBOX(4)")),
            (std::vector<std::string>{"OwnerNum", "Pwd", "MaxSizeMin", "MaxMsgs", "DaysToKeep", "AutoRemoveOld",
                                      "Greet", "AlwaysPlayGreeting", "ReverseOrder", "AnnounceMode",
                                      "AnnouncePeriodMin", "AnnounceWaitRings", "AnnouncePhone", "CallFwdMode",
                                      "CallFwdWaitRings", "CallFwdNum"}));
  EXPECT_EQ(Keys(*db->subst), (std::vector<std::string>{"MsgBeforeXfer", "MsgAfterXfer", "MsgBeforeLeaveMsg",
                                                        "MsgAfterLeaveMsg", "MsgLeaveMsgFailed", "MsgMailboxFull"}));
  EXPECT_EQ(Keys(*db->deviceInfo),
            (std::vector<std::string>{"ModelCode", "SerialNum", "SoftVer", "ConfigID", "ConfigKey", "FreeSpaceBytes"}));
  EXPECT_EQ(Keys(*db->clock), (std::vector<std::string>{"Date", "Time", "Seconds"}));
}

// Name, code and description of records whose texts are easy to get wrong.
TEST(Assembly, RecordTexts) {
  const auto db = Fresh();
  struct Case {
    std::string table, key, name, code, description;
  };
  // These rows have texts whose doubled or trailing spaces must be kept, or a key that differs
  // from the stored name: NightNRings is found by its key while its name is NigtNRings. The codes
  // follow each table's own numbering, e.g. digit 9 is 109 and digit 0 comes after it as 110.
  const Case cases[] = {
      {"SYSPARAM", "СodeXferLocal", "СodeXferLocal", "30", "Код перевода вызова (внутренний звонок)"},
      {"SYSPARAM", "PulseDialing", "PulseDialing", "10", "Тип набора УАТС: "},
      {"SYSPARAM", "COCallMask", "COCallMask", "34", "Маска внешнего звонка "},
      {"SYSPARAM", "CodeRingback", "CodeRingback", "40", "Код 'Абонент свободен, идет вызов'"},
      {"EXTTABLE", "ExtTable[0]", "ExtTable[0]", "0", "Группа номеров [0]"},
      {"EXTTABLE", "ExtTable[19]", "ExtTable[19]", "19", "Группа номеров [19]"},
      {"TIMETABLE(2)", "NightNRings", "NigtNRings", "12", "Число звонков до ответа на вызов (ночь)"},
      {"TIMETABLE(2)", "DayStart[1]", "DayStart[1]", "21", "Время начала рабочего дня, [Понедельник]"},
      {"TIMETABLE(2)", "DayEnd[7]", "DayEnd[7]", "37", "Время конца рабочего дня, [Воскресение]"},
      {"TIMETABLE(2)", "UseHoliday[0]", "UseHoliday[0]", "40", "Использовать данные для праздника[0]"},
      {"TIMETABLE(2)", "HolidayEnd[9]", "HolidayEnd[9]", "69", "Дата конца для праздника[9]"},
      {"TIMETABLE(2)", "HolidayMenu[9]", "HolidayMenu[9]", "79", "Стартовое меню для праздника[9]"},
      {"MENU(1)", "ActionDTMF[0]", "ActionDTMF[0]", "110", "Действие - ввод цифры 0"},
      {"MENU(1)", "ActionDTMF[9]", "ActionDTMF[9]", "109", "Действие - ввод цифры 9"},
      {"MENU(1)", "ActionSTAR", "ActionSTAR", "111", "Действие  - ввод *"},
      {"MENU(1)", "ActionFAX", "ActionFAX", "113", "Действие -  сигнал факса"},
      {"MAILBOX(1)", "DaysToKeep", "DaysToKeep", "05", "Количество дней хранения сообщения"},
      {"MAILBOX(1)", "AutoRemoveOld", "AutoRemoveOld", "05",
       "Автоматически удалять старые сообщения при переполнении ящика"},
      {"MAILBOX(1)", "AnnounceMode", "AnnounceMode", "20",
       "Способ оповещения о сообщениях: без оповещений (0) / индикатором сообщений на ТА  (1) / звонком на "
       "городской номер абонента (2)"},
      {"SUBST", "MsgAfterXfer", "MsgAfterXfer", "02",
       "Выдается вызванному абоненту перед соединением. ПО умолчанию: отсутствует"},
      {"DEVICEINFO", "FreeSpaceBytes", "FreeSpaceBytes", "9", "Объем свободного места в памяти в байтах "},
      {"CLOCK", "Seconds", "Seconds", "2", "Текущее время (секунды)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.table + " " + c.key);
    const KT_RECORD* record = db->FindTable(c.table)->FindRecord(c.key);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->Name(), c.name);
    EXPECT_EQ(record->Code(), c.code);
    EXPECT_EQ(record->Description(), c.description);
  }
  // The Cyrillic Es is the first letter of the key; a Latin C finds nothing.
  EXPECT_EQ(std::string("СodeXferLocal").substr(0, 2), "\xD0\xA1");
  EXPECT_EQ(db->sysParam->FindRecord("CodeXferLocal"), nullptr);
  // FindRecord matches keys, not stored names, so the name NigtNRings finds nothing.
  EXPECT_EQ(db->FindTable("TIMETABLE(1)")->FindRecord("NigtNRings"), nullptr);
}

// Stored defaults of a fresh database, every record of each table.
TEST(Assembly, DefaultsOfAFreshDatabase) {
  const auto db = Fresh();
  // Only values that differ from the fallback rules below are listed. This map applies to
  // SYSPARAM, and the two after it apply only to MAILBOX(3) and MENU(3).
  const std::map<std::string, std::string> sysparam{
      {"Password[1]", "5827"},     {"Password[2]", "6938"},     {"Password[3]", "7049"},
      {"AdminModeCode", "*731*2"}, {"DTMFLenMs", "80"},         {"FlashLenMs", "200"},
      {"GainRxdB12", "12"},        {"GainTxdB12", "12"},        {"WaitAfterPickupMs", "2000"},
      {"InDiscLenMs", "500"},      {"СodeXferLocal", "*0*5*2"}, {"CodeXferCOCall", "*0*5*2"},
      {"CodeReturnLocal", "*6"},   {"CodeReturnCOCall", "*6"},
  };
  const std::map<std::string, std::string> mailbox{
      {"Pwd", "00"},
      {"MaxSizeMin", "10"},
      {"MaxMsgs", "40"},
      {"DaysToKeep", "7"},
      {"AnnouncePeriodMin", "30"},
      {"AnnounceWaitRings", "6"},
      {"CallFwdWaitRings", "6"},
  };
  const std::map<std::string, std::string> menu{
      {"Desc", "''"}, {"Message", "-"}, {"Wait1stDigit", "10"}, {"WaitInterDigit", "5"}, {"WaitForAnswer", "25"},
  };
  // Everything not listed: "-" for codes, files and ranges, "0" for integers, by type below.
  auto expected = [&](const std::string& table, const KT_RECORD& r) -> std::string {
    const std::string& key = r.Name();
    const std::map<std::string, std::string>* special = table == "SYSPARAM"     ? &sysparam
                                                        : table == "MAILBOX(3)" ? &mailbox
                                                        : table == "MENU(3)"    ? &menu
                                                                                : nullptr;
    if (special && special->count(key)) return special->at(key);
    // The rules are tried in order: Action records give 02, day starts 0000, day ends 2359,
    // holiday dates 0101 (but not HolidayMenu), and ring counts 1. Then key fragments give the
    // dash, and everything else is 0. For example, HolidayMenu[2] skips the holiday rule, matches
    // no fragment and gives 0, while DayOperNum contains Num and gives the dash.
    if (key.rfind("Action", 0) == 0) return "02";
    if (key.rfind("DayStart", 0) == 0) return "0000";
    if (key.rfind("DayEnd", 0) == 0) return "2359";
    if (key.rfind("Holiday", 0) == 0 && key.rfind("HolidayMenu", 0) != 0) return "0101";
    if (key.find("NRings") != std::string::npos) return "1";
    // The find(...) == 0 tests mean "starts with", so SUBST's Msg keys and the EXTTABLE groups
    // give the dash, while a key that merely contains Msg matches only through another fragment,
    // such as Code in CodeMsgLampOn.
    if (key.find("Num") != std::string::npos || key.find("Code") != std::string::npos ||
        key.find("Phone") != std::string::npos || key.find("Msg") == 0 || key.find("ExtTable") == 0 ||
        key == "COCallMask" || key == "COCallSubst" || key == "Greet")
      return "-";
    return "0";
  };
  // TIMETABLE(4), MENU(3) and MAILBOX(3) stand for their kind; other instances are not checked
  // here.
  for (const char* name : {"SYSPARAM", "EXTTABLE", "TIMETABLE(4)", "MENU(3)", "MAILBOX(3)", "SUBST"}) {
    const KT_TABLE& table = *db->FindTable(name);
    for (int i = 0; i < table.RecordCount(); ++i) {
      const KT_RECORD& record = *table.RecordAt(i);
      EXPECT_EQ(record.GetValue(), expected(name, record)) << name << " " << record.Name();
    }
  }
  struct Case {
    std::string table, key, value, display;
  };
  // Stored value against display text: 010101 shows as 01.01.2001, 0000 as 00:00, and the version
  // loses its quotes.
  const Case cases[] = {
      {"DEVICEINFO", "ConfigID", "58", "58"}, {"DEVICEINFO", "SoftVer", "'?.?\?.?\?'", "?.?\?.?\?"},
      {"DEVICEINFO", "SerialNum", "0", "0"},  {"CLOCK", "Date", "010101", "01.01.2001"},
      {"CLOCK", "Time", "0000", "00:00"},     {"CLOCK", "Seconds", "0", "0"},
  };
  for (const Case& c : cases) {
    const KT_RECORD* record = db->FindTable(c.table)->FindRecord(c.key);
    EXPECT_EQ(record->GetValue(), c.value) << c.key;
    EXPECT_EQ(record->GetDisplayText(), c.display) << c.key;
  }
}

// What each field accepts and refuses, through the record setter as the editors use it.
TEST(Assembly, LimitsOfTheFields) {
  const auto db = Fresh();
  testing::ScriptedPrompt prompt;
  // The prompt is lent so refusals are shown to it; this test checks only the boolean SetValue
  // returns.
  db->SetPrompt(&prompt);
  struct Case {
    std::string table, key, text;
    bool accepted;
  };
  // Most rows sit on a boundary. DTMFLenMs takes 10 to 1000, DayMenu takes up to 39 with 40 menus,
  // Desc takes up to 31 characters, and SerialNum takes up to 4294967295 (2^32 - 1). HolidayStart
  // takes 2902 but not 3002. A group takes 200-299 and a single 5, but not 299-200 or 20-299.
  const Case cases[] = {
      {"SYSPARAM", "DTMFLenMs", "9", false},
      {"SYSPARAM", "DTMFLenMs", "10", true},
      {"SYSPARAM", "DTMFLenMs", "1000", true},
      {"SYSPARAM", "DTMFLenMs", "1001", false},
      {"SYSPARAM", "Password[1]", "1", false},
      {"SYSPARAM", "Password[1]", "-", false},
      {"SYSPARAM", "Password[1]", "12*4", false},
      {"SYSPARAM", "Password[1]", "1234567890", true},
      {"SYSPARAM", "AdminModeCode", "*12", true},
      {"SYSPARAM", "COCallMask", "12345678901", false},
      {"SYSPARAM", "COCallMask", "1234567890", true},
      {"SYSPARAM", "СodeXferLocal", "*805*94071", true},
      {"SYSPARAM", "XferMode", "2", true},
      {"SYSPARAM", "XferMode", "3", false},
      {"SYSPARAM", "GainRxdB12", "25", false},
      {"TIMETABLE(1)", "DayMenu", "39", true},
      {"TIMETABLE(1)", "DayMenu", "40", false},
      {"TIMETABLE(1)", "DayNRings", "0", false},
      {"TIMETABLE(1)", "DayNRings", "100", false},
      {"TIMETABLE(1)", "DayOperNum", "", true},
      {"TIMETABLE(1)", "DayStart[3]", "0930", true},
      {"TIMETABLE(1)", "DayStart[3]", "2460", false},
      {"TIMETABLE(1)", "HolidayStart[0]", "2902", true},
      {"TIMETABLE(1)", "HolidayStart[0]", "3002", false},
      {"EXTTABLE", "ExtTable[5]", "200-299", true},
      {"EXTTABLE", "ExtTable[5]", "5", true},
      {"EXTTABLE", "ExtTable[5]", "299-200", false},
      {"EXTTABLE", "ExtTable[5]", "20-299", false},
      {"MENU(3)", "WaitInterDigit", "0", false},
      {"MENU(3)", "Wait1stDigit", "0", true},
      {"MENU(3)", "WaitForAnswer", "0", true},
      {"MENU(3)", "Wait1stDigit", "241", false},
      {"MENU(3)", "MenuBusy", "39", true},
      {"MENU(3)", "MenuBusy", "40", false},
      {"MENU(3)", "Desc", std::string(32, 'a'), false},
      {"MENU(3)", "Desc", std::string(31, 'a'), true},
      {"MENU(3)", "ActionDTMF[5]", "20", true},
      {"MENU(3)", "ActionTO", "20", false},
      {"MENU(3)", "ActionTO", "00", false},
      {"MENU(3)", "ActionDTMF[1]", "1005", true},
      {"MENU(3)", "ActionDTMF[1]", "50*805*41", true},
      {"MENU(3)", "ActionPOUND", "21123", true},
      {"MAILBOX(2)", "MaxSizeMin", "0", false},
      {"MAILBOX(2)", "MaxSizeMin", "501", false},
      {"MAILBOX(2)", "DaysToKeep", "0", true},
      {"MAILBOX(2)", "DaysToKeep", "30", true},
      {"MAILBOX(2)", "AnnounceWaitRings", "0", false},
      {"MAILBOX(2)", "Pwd", "1", false},
      {"MAILBOX(2)", "Pwd", "12345678901", false},
      {"DEVICEINFO", "SerialNum", "4294967295", true},
      {"DEVICEINFO", "SerialNum", "4294967296", false},
      {"DEVICEINFO", "SoftVer", "1.02.034", true},
      {"DEVICEINFO", "SoftVer", "1.02.0345", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.table + " " + c.key + " = " + c.text);
    KT_RECORD* record = db->FindTable(c.table)->FindRecord(c.key);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->SetValue(c.text), c.accepted);
  }
  // The accepted empty text is stored as the dash, the same text the unset defaults hold.
  EXPECT_EQ(db->FindTable("TIMETABLE(1)")->FindRecord("DayOperNum")->GetValue(), "-");
}

TEST(Assembly, ActionCatalogues) {
  const auto db = Fresh();
  struct Case {
    std::string defaultAction;
    int records;
    bool hasDefault, hasUser;
  };
  // The four catalogues differ in two ways: whether ACTION_DEFAULT exists and is the default, and
  // whether the three _USER actions exist. So 18 = 14 + 1 + 3, 17 = 14 + 3 and 15 = 14 + 1.
  const Case cases[] = {
      {"ACTION_DEFAULT", 18, true, true},
      {"ACTION_IGNORE", 17, false, true},
      {"ACTION_DEFAULT", 15, true, false},
      {"ACTION_IGNORE", 14, false, false},
  };
  for (std::size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(i + 1);
    const KT_ACTIONS& catalogue = *db->catalogues[i];
    EXPECT_EQ(catalogue.DefaultAction(), cases[i].defaultAction);
    EXPECT_EQ(catalogue.RecordCount(), cases[i].records);
    EXPECT_EQ(catalogue.FindRecord("ACTION_DEFAULT") != nullptr, cases[i].hasDefault);
    for (const char* user : {"ACTION_XFER_USER", "ACTION_LVMSG_USER", "ACTION_GETMSG_USER"}) {
      EXPECT_EQ(catalogue.FindRecord(user) != nullptr, cases[i].hasUser) << user;
    }
    // In every catalogue the last record is ACTION_DIAL.
    EXPECT_EQ(catalogue.KeyAt(catalogue.RecordCount() - 1), "ACTION_DIAL");
  }
  const KT_ACTIONS& first = *db->catalogues[0];
  // The descriptions keep their doubled spaces exactly.
  EXPECT_EQ(first.FindCode("21")->Description(), "Перевести вызов на фиксированный  номер");
  EXPECT_EQ(first.FindCode("30")->Description(), "Оставить сообщение на номер  от пользователя");
  EXPECT_EQ(first.FindCode("32")->Description(), "Оставить сообщение на  номер перевода");
  // ACTION_TO_MENU carries a two-digit code argument holding 02, while ACTION_DISC below carries
  // no code at all.
  const KT_CODE* toMenu = first.FindRecord("ACTION_TO_MENU")->ValueAs<KT_CODE>();
  ASSERT_NE(toMenu, nullptr);
  EXPECT_EQ(toMenu->GetValue(), "02");
  EXPECT_EQ(toMenu->MinLength(), 2);
  EXPECT_EQ(toMenu->MaxLength(), 2);
  EXPECT_EQ(toMenu->Spec().Count(), 2u);
  EXPECT_EQ(first.FindRecord("ACTION_DIAL")->ValueAs<KT_CODE>()->Spec().Count(), 14u);
  EXPECT_EQ(first.FindRecord("ACTION_XFER_FIXED")->ValueAs<KT_CODE>()->MaxLength(), 20);
  EXPECT_EQ(first.FindRecord("ACTION_DISC")->ValueAs<KT_CODE>(), nullptr);
  // Menu fields bind to catalogues 2 (digits) and 4 (the other events).
  const KT_TABLE& menu = *db->FindTable("MENU(0)");
  EXPECT_EQ(menu.FindRecord("ActionDTMF[3]")->ValueAs<KT_ACTION>()->Catalogue(), db->catalogues[1].get());
  EXPECT_EQ(menu.FindRecord("ActionFAX")->ValueAs<KT_ACTION>()->Catalogue(), db->catalogues[3].get());
}

TEST(Assembly, CaptionsFollowContent) {
  const auto db = Fresh();
  testing::ScriptedPrompt prompt;
  db->SetPrompt(&prompt);
  KT_TABLE& mailbox = *db->FindTable("MAILBOX(0)");
  ASSERT_TRUE(mailbox.FindRecord("OwnerNum")->SetValue("201"));
  // Setting OwnerNum puts the number into the mailbox caption, and the dash brings back the free
  // text.
  EXPECT_EQ(mailbox.GetDescription(), "ящик 0: 201");
  ASSERT_TRUE(mailbox.FindRecord("OwnerNum")->SetValue("-"));
  EXPECT_EQ(mailbox.GetDescription(), "ящик 0: свободен");
  KT_TABLE& menu = *db->FindTable("MENU(3)");
  ASSERT_TRUE(menu.FindRecord("Desc")->SetValue("Главное"));
  // A menu's caption appends Desc after " : ", and Desc is stored quoted.
  EXPECT_EQ(menu.GetDescription(), "меню 3 : Главное");
  EXPECT_EQ(menu.FindRecord("Desc")->GetValue(), "'Главное'");
  EXPECT_TRUE(prompt.messages.empty());
}

// Stand-ins for the GUI's pages and combination editor: only their addresses matter here.
class NoPage final : public TableEditorPage {
 public:
  void LeavePage() override {}
  void HidePage() override {}
  void ShowPage(const std::any&, const std::any&) override {}
  void LoadObject(KT_TABLE&) override {}
};

class NoForm final : public ValueForm {
 public:
  void HideForm() override {}
  void ShowForm(KT_TYPE&, const std::any&, const std::any&) override {}
};

TEST(Assembly, TablesAndDigitStringsTakeWhatTheViewsLendAndOnlyThat) {
  NoPage base, menu, mailbox, empty;
  NoForm form;
  EditorViews views;
  // Every page kind first gets the placeholder, so tables of kinds not set below get &empty rather
  // than null.
  views.pages.fill(&empty);
  views.pages[std::size_t(EditorPageKind::Base)] = &base;
  views.pages[std::size_t(EditorPageKind::Menu)] = &menu;
  views.pages[std::size_t(EditorPageKind::Mailbox)] = &mailbox;
  views.codeForm = &form;

  // The views go only to this database; plain, built beside it, shows that nothing set here
  // reaches another database.
  const auto shown = AssembleDatabase("/x/shown.qcf", BuiltIn(), views);
  const auto plain = Fresh();  // a second database beside it, lent nothing
  const auto dtmf = [](const Database& db) {
    return db.menus->RecordAt(0)->ValueAs<KT_TABLE>()->FindRecord("ActionDTMF[1]")->ValueAs<KT_ACTION>();
  };

  EXPECT_EQ(shown->root->EditorPage(), &base);
  // The menus list shares the root's base page; only the tables inside the lists get the menu and
  // mailbox pages, and SYSPARAM gets its kind's page, here the placeholder.
  EXPECT_EQ(shown->menus->EditorPage(), &base);
  EXPECT_EQ(shown->menus->RecordAt(0)->ValueAs<KT_TABLE>()->EditorPage(), &menu);
  EXPECT_EQ(shown->mailboxes->RecordAt(0)->ValueAs<KT_TABLE>()->EditorPage(), &mailbox);
  EXPECT_EQ(shown->sysParam->EditorPage(), &empty);
  EXPECT_EQ(shown->sysParam->FindRecord("CodeXferCOCall")->ValueAs<KT_CODE>()->GetValueForm(), &form);
  ASSERT_TRUE(dtmf(*shown)->SetValue("1005"));  // an argument is made from its catalogue's template
  // The argument that SetValue created also gets the code form, so forms reach values made after
  // assembly.
  EXPECT_EQ(dtmf(*shown)->Parameter()->GetValueForm(), &form);

  // Without views, every page and form stays null.
  EXPECT_EQ(plain->root->EditorPage(), nullptr);
  EXPECT_EQ(plain->menus->RecordAt(0)->ValueAs<KT_TABLE>()->EditorPage(), nullptr);
  EXPECT_EQ(plain->sysParam->FindRecord("CodeXferCOCall")->ValueAs<KT_CODE>()->GetValueForm(), nullptr);
  ASSERT_TRUE(dtmf(*plain)->SetValue("1005"));
  EXPECT_EQ(dtmf(*plain)->Parameter()->GetValueForm(), nullptr);
}

}  // namespace
// A file-side and a device-side database live side by side: each reports a refused value through the
// prompt lent to it, however deep the value sits; one lent none shows nothing.
TEST(Assembly, EachDatabaseReportsThroughItsOwnPrompt) {
  const auto fileSide = Fresh();
  const auto deviceSide = Fresh();
  const auto unlent = Fresh();
  testing::ScriptedPrompt filePrompt;
  testing::ScriptedPrompt devicePrompt;
  fileSide->SetPrompt(&filePrompt);
  deviceSide->SetPrompt(&devicePrompt);

  EXPECT_FALSE(fileSide->sysParam->FindRecord("DTMFLenMs")->SetValue("9"));
  EXPECT_FALSE(deviceSide->FindTable("TIMETABLE(2)")->FindRecord("DayStart[1]")->SetValue("2561"));
  EXPECT_FALSE(deviceSide->clock->FindRecord("Date")->SetValue("310299"));
  // The unlent database refuses in the same way but reports to no one.
  EXPECT_FALSE(unlent->FindTable("TIMETABLE(2)")->FindRecord("DayStart[1]")->SetValue("2561"));

  ASSERT_EQ(filePrompt.messages.size(), 1u);
  // Only the start is fixed: the message begins with the record name.
  EXPECT_TRUE(filePrompt.messages.front().starts_with("DTMFLenMs")) << filePrompt.messages.front();
  // Each message shows the refused text formatted before the reason: 2561 becomes 25:61 and 310299
  // becomes 31.02.2099.
  EXPECT_EQ(devicePrompt.messages,
            (std::vector<std::string>{"25:61 - Недопустимый формат времени", "31.02.2099 - Недопустимый формат даты"}));
  // A check of a device reply shows nothing, even where the database was lent a prompt.
  EXPECT_FALSE(deviceSide->FindTable("TIMETABLE(2)")->FindRecord("DayStart[1]")->Value().Accepts("2561"));
  // Accepts only checks the text, so the count stays at the two earlier messages.
  EXPECT_EQ(devicePrompt.messages.size(), 2u);
}

}  // namespace quillon
