/*
 * Tests how KT_RECORD setters change a value that sits inside a table tree. The fixture connects a
 * ScriptedPrompt to the root and shows the root with a RecordingObserver. A change then marks the
 * record as Changed and makes its table modified, and each ancestor becomes modified or mixed. The
 * observer gets one "image <name> <state>" event per table from the changed one up to the root,
 * followed by "modified". A refused value is reported through the root's prompt as "Name
 * (description) : message" and leaves the value, the state and the observer untouched.
 */
#include "model/kt_record.h"

#include <gtest/gtest.h>

#include <functional>

#include "scripted_prompt.h"
#include "table_tree_fixture.h"

namespace quillon {
namespace {

using testing::RecordingObserver;
using testing::ScriptedPrompt;
using testing::TableTree;
using Events = std::vector<std::string>;

class TrackedSetterTest : public ::testing::Test {
 protected:
  // The prompt is set on the root before showing, because records report through the root however
  // deep they sit.
  void SetUp() override {
    tree.root->SetPrompt(&prompt);  // the records report through the root, however deep they are
    tree.root->ShowAsTreeRoot(&observer);
    // Showing the tree already produces image events; clearing them lets each test see only its
    // own.
    observer.events.clear();
  }

  ScriptedPrompt prompt;
  TableTree tree;
  RecordingObserver observer;
};

TEST_F(TrackedSetterTest, ChangedValueMarksTheTableAndItsAncestors) {
  KT_RECORD& code = *tree.l1->FindRecord("Code");
  EXPECT_TRUE(code.SetValue("77"));
  EXPECT_TRUE(code.Changed());
  EXPECT_EQ(code.GetValue(), "77");
  EXPECT_EQ(tree.l1->State(), KT_TABLE::kStateModified);
  EXPECT_EQ(tree.list->State(), KT_TABLE::kStateMixed);  // L2 is still unmarked
  EXPECT_EQ(tree.root->State(), KT_TABLE::kStateMixed);
  // The state numbers are 4 for modified, 3 for mixed and 1 for not marked, listed from the
  // changed table up to the root, with "modified" reported last.
  EXPECT_EQ(observer.events, (Events{"image L1 4", "image L 3", "image KT_BASE 3", "modified"}));
  EXPECT_TRUE(prompt.messages.empty());

  // Once every child is modified, the list is modified too; the root still has unmarked children.
  observer.events.clear();
  // The lowercase "code" still finds the record, because record keys ignore letter case.
  EXPECT_TRUE(tree.l2->FindRecord("code")->SetValue("78"));
  EXPECT_EQ(tree.list->State(), KT_TABLE::kStateModified);
  EXPECT_EQ(tree.root->State(), KT_TABLE::kStateMixed);
}

TEST_F(TrackedSetterTest, SameValueChangesNothingButStillRefreshesTheImage) {
  KT_RECORD& code = *tree.a->FindRecord("Code");
  // Setting the stored value again returns true without marking, yet both images are redrawn with
  // state 1.
  EXPECT_TRUE(code.SetValue("12"));
  EXPECT_FALSE(code.Changed());
  EXPECT_EQ(tree.a->State(), KT_TABLE::kStateNotMarked);
  EXPECT_EQ(tree.root->State(), KT_TABLE::kStateNotMarked);
  EXPECT_EQ(observer.events, (Events{"image A 1", "image KT_BASE 1"}));
}

TEST_F(TrackedSetterTest, EachSetterComparesItsOwnForm) {
  struct Case {
    const char* field;
    std::function<bool(KT_RECORD&)> set;
    bool changed;
  };
  // Each setter compares in its own form: SetInt compares numbers, SetText compares the unquoted
  // text with quotes dropped, and a time compares "09:30" with the stored "0930".
  const Case cases[] = {
      {"Code", [](KT_RECORD& r) { return r.SetInt(12); }, false},
      {"Code", [](KT_RECORD& r) { return r.SetInt(13); }, true},
      {"Name", [](KT_RECORD& r) { return r.SetText("abc"); }, false},   // shown without quotes
      {"Name", [](KT_RECORD& r) { return r.SetText("ab'c"); }, false},  // quotes are dropped
      {"Name", [](KT_RECORD& r) { return r.SetText("xyz"); }, true},
      {"Start", [](KT_RECORD& r) { return r.SetText("09:30"); }, false},
      {"Start", [](KT_RECORD& r) { return r.SetValue("1015"); }, true},
  };
  for (const Case& c : cases) {
    // A fresh tree that is never shown, so only the record's own table changes state.
    TableTree fresh;
    KT_RECORD& record = *fresh.a->FindRecord(c.field);
    EXPECT_TRUE(c.set(record)) << c.field;
    EXPECT_EQ(record.Changed(), c.changed) << c.field;
    EXPECT_EQ(fresh.a->State(), c.changed ? KT_TABLE::kStateModified : KT_TABLE::kStateNotMarked) << c.field;
  }
  EXPECT_TRUE(prompt.messages.empty());
}

TEST_F(TrackedSetterTest, RejectedValueIsShownWithTheRecordAndLeavesTheStateAlone) {
  struct Case {
    const char* field;
    std::function<bool(KT_RECORD&)> set;
    std::string message;
    std::string keeps;
  };
  // The message puts the record name and description before the value's own error; Name keeps its
  // quoted stored form "'abc'".
  const Case cases[] = {
      {"Code", [](KT_RECORD& r) { return r.SetValue("12a"); }, "Code (Номер) : Недопустимый символ", "12"},
      {"Code", [](KT_RECORD& r) { return r.SetValue("12345"); }, "Code (Номер) : Недопустимая длина строки", "12"},
      {"Name", [](KT_RECORD& r) { return r.SetText("длиннее десяти"); }, "Name (Имя) : Недопустимая длина строки",
       "'abc'"},
  };
  for (const Case& c : cases) {
    prompt.messages.clear();
    observer.events.clear();
    KT_RECORD& record = *tree.a->FindRecord(c.field);
    EXPECT_FALSE(c.set(record));
    EXPECT_FALSE(record.Changed());
    EXPECT_EQ(record.GetValue(), c.keeps);
    EXPECT_EQ(prompt.messages, Events{c.message});
    // Unlike setting the same value, a refusal redraws nothing.
    EXPECT_TRUE(observer.events.empty());
    EXPECT_EQ(tree.a->State(), KT_TABLE::kStateNotMarked);
  }
}

TEST_F(TrackedSetterTest, ANumberSetterOnAValueThatIsNoNumberReportsInsteadOfThrowing) {
  KT_RECORD& code = *tree.a->FindRecord("Code");
  // "-" is a valid code but no number, so SetInt has nothing numeric to compare with.
  ASSERT_TRUE(code.SetValue("-"));
  prompt.messages.clear();
  EXPECT_FALSE(code.SetInt(5));
  ASSERT_EQ(prompt.messages.size(), 1u);
  // Only the record prefix is checked; the rest of the message comes from the failed number
  // conversion.
  EXPECT_EQ(prompt.messages[0].rfind("Code (Номер) : ", 0), 0u);
  EXPECT_EQ(code.GetValue(), "-");
}

TEST_F(TrackedSetterTest, ATimeRefusesSilentlyAfterShowingItsOwnMessage) {
  KT_RECORD& start = *tree.a->FindRecord("Start");
  // The time shows its own message and the record adds none, so exactly one message appears.
  EXPECT_FALSE(start.SetValue("2460"));
  EXPECT_EQ(prompt.messages.size(), 1u);  // the time's own box, no record box on top of it
  EXPECT_EQ(start.GetValue(), "0930");
  EXPECT_EQ(tree.a->State(), KT_TABLE::kStateNotMarked);
}

TEST(TrackedSetter, ARecordOutsideATableOnlySetsItsValue) {
  // A record made outside any table owns its value and registers itself as the value's owner
  // record.
  KT_RECORD record(std::make_unique<KT_CODE>("1", 1, 4, false, false, false, false, false), "Code", "01", "Номер");
  EXPECT_EQ(&*record.ValueAs<KT_CODE>()->OwnerRecord(), &record);
  // With no table the change is only recorded on the record; there is no state to propagate.
  EXPECT_TRUE(record.SetValue("42"));
  EXPECT_TRUE(record.Changed());
  EXPECT_EQ(record.GetInt(), 42);
}

}  // namespace
}  // namespace quillon
