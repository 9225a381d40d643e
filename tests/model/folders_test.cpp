/*
 * Tests EmptyFolder, CopyFolder and IsInsideFolder inside a per-process folder under the temporary
 * directory. SetUp recreates the root with an "outside" folder holding precious.txt.
 * MakeFilledFolder adds nested files plus links pointing at that folder, so each test can check
 * that no operation reads, writes or deletes through a link. Copying must overwrite files, keep
 * extra target files, and turn target links into real entries. It must also skip links and pipes
 * in the source and stop when the target lies inside the source.
 */
#include "model/folders.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

namespace quillon {
namespace {

namespace fs = std::filesystem;

class FoldersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps parallel runs apart. remove_all first clears anything left by an
    // earlier run that had the same id.
    root = fs::temp_directory_path() / ("quillon-folders-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "outside");
    Write(root / "outside" / "precious.txt", "keep me");
  }
  void TearDown() override { fs::remove_all(root); }

  static void Write(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
  }
  static std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // A folder with files, a nested sub-folder and links to a file and a folder outside it.
  fs::path MakeFilledFolder(const std::string& name) {
    const fs::path folder = root / name;
    Write(folder / "701" / "greet.wav", "RIFF701");
    Write(folder / "601" / "10" / "deep.wav", "RIFFdeep");
    Write(folder / "top.wav", "RIFFtop");
    // Both links point outside the folder. Following either while emptying or copying would delete
    // or duplicate precious.txt, which the tests check afterwards.
    fs::create_directory_symlink(root / "outside", folder / "link-to-folder");
    fs::create_symlink(root / "outside" / "precious.txt", folder / "701" / "link-to-file");
    return folder;
  }

  fs::path root;
};

TEST_F(FoldersTest, EmptyingRemovesEverythingInsideButNeverFollowsALink) {
  const fs::path folder = MakeFilledFolder("messages");
  // Emptying keeps the folder itself and returns true. A missing folder makes it return false.
  EXPECT_TRUE(EmptyFolder(folder));
  EXPECT_TRUE(fs::is_directory(folder));
  EXPECT_TRUE(fs::is_empty(folder));
  EXPECT_EQ(Read(root / "outside" / "precious.txt"), "keep me");

  EXPECT_FALSE(EmptyFolder(root / "missing"));
}

TEST_F(FoldersTest, CopyingReplacesFilesCreatesFoldersAndSkipsLinks) {
  const fs::path source = MakeFilledFolder("old.messages");
  const fs::path target = root / "new.messages";
  Write(target / "701" / "greet.wav", "stale");
  Write(target / "kept.wav", "already there");
  // A link in the target must be replaced, not written through.
  fs::create_symlink(root / "outside" / "precious.txt", target / "top.wav");
  fs::create_directory_symlink(root / "outside", target / "601");

  EXPECT_TRUE(CopyFolder(source, target));
  EXPECT_EQ(Read(target / "701" / "greet.wav"), "RIFF701");
  EXPECT_EQ(Read(target / "601" / "10" / "deep.wav"), "RIFFdeep");
  EXPECT_EQ(Read(target / "top.wav"), "RIFFtop");
  EXPECT_EQ(Read(target / "kept.wav"), "already there");
  EXPECT_FALSE(fs::is_symlink(target / "top.wav"));
  EXPECT_FALSE(fs::is_symlink(target / "601"));
  // symlink_status looks at the link itself rather than its target, so this proves that no link
  // was copied at all.
  EXPECT_FALSE(fs::exists(fs::symlink_status(target / "link-to-folder")));
  EXPECT_FALSE(fs::exists(fs::symlink_status(target / "701" / "link-to-file")));
  EXPECT_EQ(Read(root / "outside" / "precious.txt"), "keep me");
  EXPECT_EQ(std::distance(fs::directory_iterator(root / "outside"), {}), 1);
  EXPECT_EQ(Read(source / "701" / "greet.wav"), "RIFF701");  // the source is left as it was
}

// The target lies within the source, so a naive recursive copy would keep copying y.messages into
// itself. The copy must finish without a nested y.messages.
TEST_F(FoldersTest, CopyingIntoAFolderInsideTheSourceTerminates) {
  const fs::path source = MakeFilledFolder("x.messages");
  const fs::path target = source / "y.messages";
  fs::create_directory(target);
  EXPECT_TRUE(CopyFolder(source, target));
  EXPECT_EQ(Read(target / "701" / "greet.wav"), "RIFF701");
  EXPECT_FALSE(fs::exists(target / "y.messages"));
  EXPECT_TRUE(CopyFolder(source, source));  // onto itself: nothing to do
  EXPECT_EQ(Read(source / "top.wav"), "RIFFtop");
}

TEST_F(FoldersTest, SpecialFilesAreNotCopied) {
  const fs::path source = root / "src";
  Write(source / "a.wav", "RIFFa");
  ASSERT_EQ(::mkfifo((source / "pipe").c_str(), 0600), 0);  // reading it would block forever
  // Skipping the pipe does not make the copy fail: CopyFolder still returns true.
  EXPECT_TRUE(CopyFolder(source, root / "dst"));
  EXPECT_EQ(Read(root / "dst" / "a.wav"), "RIFFa");
  EXPECT_FALSE(fs::exists(root / "dst" / "pipe"));
}

// Paths are compared after resolving ".." and links. A path that does not exist yet counts as
// inside if its parent chain is. The folder itself counts as inside. "quillon2" shares the text
// prefix "quillon" but is outside.
TEST_F(FoldersTest, InsideAFolderFollowsLinksAndDotsButNotNamePrefixes) {
  const fs::path working = root / "quillon";
  fs::create_directories(working / "noname.messages");
  fs::create_directory_symlink(working, root / "link-to-working");
  struct Case {
    fs::path path;
    bool inside;
  };
  for (const Case& row :
       {Case{working / "noname.qcf", true}, Case{working, true}, Case{working / "new" / "deeper" / "a.qcf", true},
        Case{root / "outside" / ".." / "quillon" / "a.qcf", true}, Case{root / "link-to-working" / "a.qcf", true},
        Case{root / "quillon2" / "a.qcf", false}, Case{root / "outside" / "a.qcf", false},
        Case{root / "a.qcf", false}}) {
    SCOPED_TRACE(row.path.string());
    EXPECT_EQ(IsInsideFolder(row.path, working), row.inside);
  }
  // An empty folder path contains nothing.
  EXPECT_FALSE(IsInsideFolder(root / "a.qcf", fs::path()));
}

}  // namespace
}  // namespace quillon
