#pragma once
// A small database for tests of records and tables:
//   root (KT_BASE)
//     A  (object: Code, Name, Start, Greeting)
//     L  (list)
//       L1 (object: Code)
//       L2 (object: Code)
//     H  (object, hidden)
// and a tree observer that records what it was told.

#include <memory>
#include <string>
#include <vector>

#include "model/kt_table.h"
#include "model/tree_observer.h"
#include "model/values.h"

namespace quillon::testing {

class RecordingObserver : public TreeObserver {
 public:
  std::vector<std::string> events;  // "image L1 4", "caption A", "modified"

  void StateImageChanged(KT_TABLE& table) override {
    events.push_back("image " + table.GetName() + " " + std::to_string(table.State()));
  }
  void CaptionChanged(KT_TABLE& table) override { events.push_back("caption " + table.GetName()); }
  void RootModified(KT_TABLE&) override { events.push_back("modified"); }
};

inline std::unique_ptr<KT_TABLE_OBJECT> CodeTable(const std::string& name, const std::string& code) {
  auto table = std::make_unique<KT_TABLE_OBJECT>(name, "таблица " + name, "5", nullptr);
  table->AddField(std::make_unique<KT_CODE>(code, 1, 4, false, false, false, false, false), "Code", "01", "Номер");
  return table;
}

struct TableTree {
  std::unique_ptr<KT_BASE> root = std::make_unique<KT_BASE>("KT_BASE", "База настроек: x.qcf", "58", nullptr);
  KT_TABLE* a = nullptr;
  KT_TABLE* list = nullptr;
  KT_TABLE* l1 = nullptr;
  KT_TABLE* l2 = nullptr;
  KT_TABLE* hidden = nullptr;

  TableTree() {
    auto objectA = std::make_unique<KT_TABLE_OBJECT>("A", "таблица A", "0", nullptr);
    objectA->AddField(std::make_unique<KT_CODE>("12", 1, 4, false, false, false, false, false), "Code", "01", "Номер");
    objectA->AddField(std::make_unique<KT_STR>(10, "abc"), "Name", "02", "Имя");
    objectA->AddField(std::make_unique<KT_TIME>("0930"), "Start", "03", "Начало");
    objectA->AddField(std::make_unique<KT_FILE>(), "Greeting", "04", "Приветствие");
    a = objectA.get();
    auto listL = std::make_unique<KT_TABLE_LIST>("L", "список", "3XX", nullptr);
    l1 = listL->AddTable(CodeTable("L1", "1")).ValueAs<KT_TABLE>();
    l2 = listL->AddTable(CodeTable("L2", "2")).ValueAs<KT_TABLE>();
    list = listL.get();
    auto objectH = CodeTable("H", "3");
    objectH->SetVisible(false);
    hidden = objectH.get();
    root->AddTable(std::move(objectA));
    root->AddTable(std::move(listL));
    root->AddTable(std::move(objectH));
  }
};

}  // namespace quillon::testing
