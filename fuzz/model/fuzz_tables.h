#pragma once
// The small database both fuzz targets work on: one table of every value kind, and a list holding it
// and a table with an action.

#include <cstdlib>
#include <memory>

#include "model/kt_action.h"
#include "model/kt_table.h"
#include "model/values.h"

namespace quillon::fuzzing {

inline std::unique_ptr<KT_ACTIONS> Catalogue() {
  auto catalogue = std::make_unique<KT_ACTIONS>("ACTION_IGNORE", true, true);
  catalogue->AddField(std::make_unique<KT_TYPE>(), "ACTION_IGNORE", "02", "Игнорировать событие");
  catalogue->AddField(std::make_unique<KT_CODE>("02", 2, 2, true, false, false, false, false), "ACTION_TO_MENU", "10",
                      "Перейти к другому меню");
  catalogue->AddField(std::make_unique<KT_CODE>("", 0, 30, true, true, false, true, false), "ACTION_DIAL", "50",
                      "Набор строки цифр");
  return catalogue;
}

inline std::unique_ptr<KT_TABLE_OBJECT> ValuesTable(const std::string& name, KT_ACTIONS* catalogue) {
  auto table = std::make_unique<KT_TABLE_OBJECT>(name, "значения", "0", nullptr);
  table->AddField(std::make_unique<KT_CODE>("12", 0, 20, true, true, true, false, false), "Code", "01", "Номер");
  table->AddField(std::make_unique<KT_STR>(20, "abc"), "Desc", "02", "Описание");
  table->AddField(std::make_unique<KT_CODE_RANGE>(), "Range", "03", "Диапазон");
  table->AddField(std::make_unique<KT_INT>(0, 60, 5), "Count", "04", "Число");
  table->AddField(std::make_unique<KT_TIME>("0930"), "Start", "05", "Начало");
  table->AddField(std::make_unique<KT_DATE_NOYEAR>(), "Holiday", "06", "Праздник");
  table->AddField(std::make_unique<KT_DATE>(), "Until", "07", "До");
  table->AddField(std::make_unique<KT_ACTION>(catalogue), "Action", "08", "Действие");
  table->AddField(std::make_unique<KT_FILE>(), "Greeting", "09", "Приветствие");
  return table;
}

inline std::unique_ptr<KT_BASE> Database(KT_ACTIONS* catalogue) {
  auto root = std::make_unique<KT_BASE>("KT_BASE", "база", "58", nullptr);
  auto list = std::make_unique<KT_TABLE_LIST>("LIST", "список", "5XX", nullptr);
  list->AddTable(ValuesTable("FIRST", catalogue));
  list->AddTable(ValuesTable("SECOND", catalogue));
  root->AddTable(ValuesTable("TOP", catalogue));
  root->AddTable(std::move(list));
  return root;
}

// The values of every record of a table and its sub-tables, in order, for comparing two databases.
inline std::string Snapshot(const KT_TABLE& table) {
  std::string all;
  for (int i = 0; i < table.RecordCount(); ++i) {
    const KT_RECORD& record = *table.RecordAt(i);
    if (const auto* sub = record.ValueAs<KT_TABLE>()) {
      all += std::string(sub->IsVisible() ? "+" : "-") + "[" + Snapshot(*sub) + "]";
    } else {
      all += record.GetValue() + "\n";
    }
  }
  return all;
}

// A broken invariant: stop the run so that libFuzzer keeps the input.
inline void Check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace quillon::fuzzing
