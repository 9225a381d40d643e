// Field-by-field comparison of two databases, voice files by name and by the size a device reports.

#include "backup/database_diff.h"

#include <gtest/gtest.h>

#include "devicelink/settings_drivers.h"
#include "model/device_configuration.h"

namespace quillon {
namespace {

// Two separate databases of the same default configuration start out equal; each test then changes
// one or both.
class DiffTest : public ::testing::Test {
 protected:
  std::unique_ptr<Database> a = AssembleDatabase("a.qcf", DefaultConfiguration());
  std::unique_ptr<Database> b = AssembleDatabase("b.qcf", DefaultConfiguration());

  // The first voice-file field of the database, and its address.
  static KT_RECORD& FileField(Database& database, std::string* address = nullptr) {
    // Walks the leaf tables in database order and takes the first record FileRecords returns. The
    // address is the table's value followed by the record's code, and it is used below as the key
    // of VoiceFileEntries.
    for (KT_TABLE* leaf : database.LeafTables()) {
      const auto records = FileRecords(*leaf);
      if (records.empty()) continue;
      if (address) *address = leaf->GetValue() + records.front()->Code();
      return *records.front();
    }
    // The tests below cannot run on a configuration without voice-file fields.
    throw std::logic_error("no voice-file field");
  }
};

TEST_F(DiffTest, EqualDatabasesHaveNoDifferences) {
  EXPECT_TRUE(CompareDatabases({*a}, {*b}).empty());
}

TEST_F(DiffTest, OneChangedFieldIsOneDifferenceWithCaptionsKeyAndDisplayValues) {
  KT_RECORD& field = *b->sysParam->FindRecord("DTMFLenMs");
  const std::string before = field.GetDisplayText();
  ASSERT_TRUE(field.SetValue("120"));
  const auto differences = CompareDatabases({*a}, {*b});
  ASSERT_EQ(differences.size(), 1u);
  const FieldDifference& d = differences[0];
  // A difference carries the table's name and caption, the field's description and key, and both
  // sides as display text.
  EXPECT_EQ(d.table, b->sysParam->GetName());
  EXPECT_EQ(d.tableCaption, b->sysParam->GetDescription());
  EXPECT_EQ(d.field, field.Description());
  EXPECT_EQ(d.key, "DTMFLenMs");
  EXPECT_EQ(d.left, before);
  EXPECT_EQ(d.right, field.GetDisplayText());
  // Each table with a difference is named once.
  EXPECT_EQ(TablesWithDifferences(differences), std::vector<std::string>{b->sysParam->GetName()});
}

TEST_F(DiffTest, DifferencesAreGroupedByTableInTreeOrder) {
  // The later table changed first: the result still follows the tree.
  ASSERT_TRUE(b->FindTable("MENU(1)")->FindRecord("Desc")->SetValue("Office"));
  ASSERT_TRUE(b->sysParam->FindRecord("DTMFLenMs")->SetValue("120"));
  ASSERT_TRUE(b->sysParam->FindRecord("Password[2]")->SetValue("4321"));
  const auto differences = CompareDatabases({*a}, {*b});
  // The two SYSPARAM changes come before the MENU(1) change, although the MENU(1) change was made
  // first.
  ASSERT_EQ(differences.size(), 3u);
  EXPECT_EQ(differences[2].key, "Desc");
  EXPECT_EQ(TablesWithDifferences(differences), (std::vector<std::string>{"SYSPARAM", "MENU(1)"}));
}

TEST_F(DiffTest, VoiceFilesCompareByNameBetweenFiles) {
  ASSERT_TRUE(FileField(*a).SetValue("hello.wav"));
  ASSERT_TRUE(FileField(*b).SetValue("hello.wav"));
  // Without device entries, voice fields are compared by the stored file name.
  EXPECT_TRUE(CompareDatabases({*a}, {*b}).empty());
  ASSERT_TRUE(FileField(*b).SetValue("other.wav"));
  const auto differences = CompareDatabases({*a}, {*b});
  ASSERT_EQ(differences.size(), 1u);
  EXPECT_EQ(differences[0].left, "hello.wav");
  EXPECT_EQ(differences[0].right, "other.wav");
}

TEST_F(DiffTest, AgainstADeviceVoiceFilesCompareByDeviceNameAndSize) {
  std::string address;
  KT_RECORD& field = FileField(*a, &address);
  struct Case {
    const char* name;
    VoiceFileEntry local;
    VoiceFileEntry device;
    bool same;
  };
  // With entries, hello.wav and hello.ktm count as the same name, and sizes matter only when both
  // sides know them. A file present on only one side is a difference.
  const std::vector<Case> cases = {
      {"none on both", {}, {}, true},
      {"same name, same size", {"hello.wav", 4000}, {"hello.ktm", 4000}, true},
      {"same name, local size unknown", {"hello.wav", std::nullopt}, {"hello.ktm", 4000}, true},
      {"same name, other size", {"hello.wav", 4000}, {"hello.ktm", 4100}, false},
      {"other name", {"hello.wav", 4000}, {"bye.ktm", 4000}, false},
      {"only local", {"hello.wav", 4000}, {}, false},
      {"only on the device", {}, {"hello.ktm", 4000}, false},
  };
  for (const Case& c : cases) {
    const VoiceFileEntries local{{address, c.local}};
    const VoiceFileEntries device{{address, c.device}};
    // Each side is a database plus the voice-file entries for its addresses.
    const auto differences = CompareDatabases({*a, &local}, {*b, &device});
    EXPECT_EQ(differences.empty(), c.same) << c.name;
  }
  // Shown with the size the device reports.
  const VoiceFileEntries local{{address, {"hello.wav", 4000}}};
  const VoiceFileEntries device{{address, {"hello.ktm", 4100}}};
  const auto differences = CompareDatabases({*a, &local}, {*b, &device});
  ASSERT_EQ(differences.size(), 1u);
  EXPECT_EQ(differences[0].field, field.Description());
  // Each side is shown as its own name with its size in bytes in parentheses.
  EXPECT_EQ(differences[0].left, "hello.wav (4000 байт)");
  EXPECT_EQ(differences[0].right, "hello.ktm (4100 байт)");
}

TEST(VoiceFileReply, ReadsWhatTheDeviceSays) {
  struct Case {
    const char* payload;
    VoiceFileEntry entry;
  };
  // A reply is a braced list of colon-separated fields, and the leading field is dropped. The last
  // field is the size if it parses as a number that fits, and everything between is the name,
  // colons included. Otherwise the size is empty and the name keeps the unparsed rest. Text
  // without braces is the name as it stands, and {} with spaces around it means no file.
  const std::vector<Case> cases = {
      {"{}", {}},
      {" {} ", {}},
      {"{01:hello.ktm:12345}", {"hello.ktm", 12345}},
      {"{10:a:b.ktm:7}", {"a:b.ktm", 7}},
      {"{01:hello.ktm:big}", {"hello.ktm:big", std::nullopt}},
      {"{01:hello.ktm:99999999999999999999999}", {"hello.ktm:99999999999999999999999", std::nullopt}},
      {"strange", {"strange", std::nullopt}},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseVoiceFileReply(c.payload), c.entry) << c.payload;
}

}  // namespace
}  // namespace quillon
