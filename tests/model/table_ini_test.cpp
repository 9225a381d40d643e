#include <gtest/gtest.h>

#include "model/ini_document.h"
#include "model/kt_table.h"
#include "model/value_error.h"
#include "scripted_prompt.h"
#include "table_tree_fixture.h"

namespace quillon {
namespace {

using namespace std::string_literals;
using testing::ScriptedPrompt;
using testing::TableTree;

// What the fixture's database writes into an empty file: sub-tables as their own sections, each
// starting with isVisible, in the order of the records; the root has no section of its own.
const std::string kDefaultFile =
    "[A]\r\nisVisible=1\r\nCode=12\r\nName='abc'\r\nStart=0930\r\nGreeting=-\r\n\r\n"
    "[L]\r\nisVisible=1\r\n\r\n"
    "[L1]\r\nisVisible=1\r\nCode=1\r\n\r\n"
    "[L2]\r\nisVisible=1\r\nCode=2\r\n\r\n"
    "[H]\r\nisVisible=0\r\nCode=3\r\n";

TEST(TableIni, SavesTheTreeSectionBySection) {
  TableTree tree;
  IniDocument ini;
  tree.root->SaveToIni(ini);
  EXPECT_EQ(ini.ToBytes(), kDefaultFile);
}

TEST(TableIni, SavingIntoAnExistingFileKeepsWhatTheModelDoesNotKnowByteForByte) {
  const std::string file =
      "; \xEA\xEE\xEC\xEC\xE5\xED\xF2\xE0\xF0\xE8\xE9\n"  // a 1251 comment, LF line endings
      "[OTHER]\nvendor=\xCF\xF0\xE8\xE2\xE5\xF2\n\n"
      "[A]\nisVisible=1\nCode=77\nFuture=\xFF\x00\x98\nName='\xF2\xE5\xEA\xF1\xF2'\nStart=0930\nGreeting=-\n\n"
      "[L]\nisVisible=1\n\n[L1]\nisVisible=1\nCode=1\n\n[L2]\nisVisible=1\nCode=2\n\n[H]\nisVisible=0\nCode=3\n"s;

  // Loading and saving unchanged gives the same bytes.
  IniDocument ini = IniDocument::FromBytes(file);
  TableTree tree;
  tree.root->LoadFromIni(ini);
  EXPECT_EQ(tree.a->FindRecord("Name")->GetDisplayText(), "текст");
  tree.root->SaveToIni(ini);
  EXPECT_EQ(ini.ToBytes(), file);

  // A changed value changes its line and nothing else.
  tree.a->FindRecord("Name")->SetValue("новый");
  tree.root->SaveToIni(ini);
  std::string expected = file;
  expected.replace(expected.find("'\xF2\xE5\xEA\xF1\xF2'"), 7, "'\xED\xEE\xE2\xFB\xE9'");
  EXPECT_EQ(ini.ToBytes(), expected);
}

TEST(TableIni, LoadingSetsValuesWithoutMarkingAndHidesTablesWithoutIsVisible) {
  ScriptedPrompt prompt;
  const IniDocument ini = IniDocument::FromBytes(
      "[a]\nisVisible=0\nCODE=4321\nStart=2359\n"  // names in any letter case; Name and Greeting missing
      "[L]\nisVisible=1\n[L1]\nCode=9\n[H]\nisVisible=1\n");
  TableTree tree;
  tree.root->SetPrompt(&prompt);
  tree.root->LoadFromIni(ini);

  EXPECT_FALSE(tree.a->IsVisible());
  EXPECT_EQ(tree.a->FindRecord("Code")->GetValue(), "4321");
  EXPECT_EQ(tree.a->FindRecord("Name")->GetValue(), "'abc'");  // missing key: keeps its value
  EXPECT_EQ(tree.a->FindRecord("Start")->GetValue(), "2359");
  EXPECT_TRUE(tree.list->IsVisible());
  EXPECT_FALSE(tree.l1->IsVisible());  // no isVisible line
  EXPECT_EQ(tree.l1->FindRecord("Code")->GetValue(), "9");
  EXPECT_FALSE(tree.l2->IsVisible());  // no section at all
  EXPECT_TRUE(tree.hidden->IsVisible());
  for (const KT_TABLE* table : {static_cast<KT_TABLE*>(tree.root.get()), tree.a, tree.l1}) {
    EXPECT_EQ(table->State(), KT_TABLE::kStateNotMarked) << table->GetName();
  }
  EXPECT_TRUE(prompt.messages.empty());
}

TEST(TableIni, ARejectedValueStopsTheLoadingAtItsRecord) {
  const IniDocument ini = IniDocument::FromBytes("[A]\nisVisible=1\nCode=12x\nStart=1111\n[L]\nisVisible=1\n");
  TableTree tree;
  try {
    tree.root->LoadFromIni(ini);
    FAIL() << "the rejected code was accepted";
  } catch (const ValueError& error) {
    EXPECT_STREQ(error.what(), "Недопустимый символ");
  }
  EXPECT_EQ(tree.a->FindRecord("Code")->GetValue(), "12");
  EXPECT_EQ(tree.a->FindRecord("Start")->GetValue(), "0930");  // after the stop: still the default
}

TEST(TableIni, AHiddenTableIsWrittenWithAllItsValues) {
  const IniDocument ini = IniDocument::FromBytes(kDefaultFile);
  TableTree loaded;
  loaded.root->LoadFromIni(ini);
  ASSERT_FALSE(loaded.hidden->IsVisible());
  IniDocument fresh;
  loaded.root->SaveToIni(fresh);
  EXPECT_EQ(fresh.ToBytes(), kDefaultFile);
}

}  // namespace
}  // namespace quillon
