/*
 * Keeps the desktop state in the per-user QSettings store, each value under a key in one group.
 * Every read and write opens a fresh store, so the class holds no state of its own and its methods
 * can be called in any order. Paths pass through UTF-32 text so that non-Latin folder names come
 * back unchanged. The recent-file list is cut to kRecentFileCount both when it is read and when it
 * is written.
 */
#include "shell/desktop_memory.h"

#include <QSettings>
#include <QStringList>
#include <algorithm>

namespace quillon {

namespace fs = std::filesystem;

namespace {

constexpr char kGroup[] = "Desktop";
constexpr char kSettingsFolderKey[] = "SettingsFolder";
constexpr char kVoiceFolderKey[] = "VoiceFolder";
constexpr char kRecentFilesKey[] = "RecentFiles";
constexpr char kWindowGeometryKey[] = "WindowGeometry";
constexpr char kSplitterStateKey[] = "SplitterState";

// A new store on each call; the writers let it go out of scope, and the QSettings destructor saves
// the change.
QSettings OpenStore() {
  return QSettings(QStringLiteral("ORMA"), QStringLiteral("Quillon"));
}

// For example, kVoiceFolderKey gives "Desktop/VoiceFolder".
QString Key(const char* key) {
  return QString::fromLatin1(kGroup) + QLatin1Char('/') + QString::fromLatin1(key);
}

fs::path PathOf(const QString& text) {
  return fs::path(text.toStdU32String());
}

QString TextOf(const fs::path& path) {
  return QString::fromStdU32String(path.u32string());
}

}  // namespace

QString DesktopMemory::Read(const char* key) {
  return OpenStore().value(Key(key)).toString();
}

void DesktopMemory::Write(const char* key, const QString& value) {
  QSettings store = OpenStore();
  store.setValue(Key(key), value);
}

fs::path DesktopMemory::SettingsFolder() const {
  return PathOf(Read(kSettingsFolderKey));
}

// Erasing before inserting keeps each file once and moves it to the front: with [a, b, c],
// remembering b gives [b, a, c].
void DesktopMemory::RememberSettingsFile(const fs::path& file) {
  Write(kSettingsFolderKey, TextOf(file.parent_path()));
  std::vector<fs::path> files = RecentFiles();
  std::erase(files, file);
  files.insert(files.begin(), file);
  WriteRecentFiles(files);
}

std::vector<fs::path> DesktopMemory::RecentFiles() const {
  std::vector<fs::path> files;
  for (const QString& text : OpenStore().value(Key(kRecentFilesKey)).toStringList()) {
    // Empty entries are skipped, and the cap counts kept entries, so a stored list of ten yields
    // its first eight.
    if (!text.isEmpty() && files.size() < static_cast<size_t>(kRecentFileCount)) files.push_back(PathOf(text));
  }
  return files;
}

// A file not in the list leaves the list as it was, though it is still written back.
void DesktopMemory::ForgetRecentFile(const fs::path& file) {
  std::vector<fs::path> files = RecentFiles();
  std::erase(files, file);
  WriteRecentFiles(files);
}

// The cap here drops the oldest entry once a ninth file is remembered first.
void DesktopMemory::WriteRecentFiles(const std::vector<fs::path>& files) {
  QStringList texts;
  for (const fs::path& file : files) {
    if (texts.size() < kRecentFileCount) texts.push_back(TextOf(file));
  }
  QSettings store = OpenStore();
  store.setValue(Key(kRecentFilesKey), texts);
}

fs::path DesktopMemory::VoiceFolder() const {
  return PathOf(Read(kVoiceFolderKey));
}

void DesktopMemory::RememberVoiceFolder(const fs::path& folder) {
  Write(kVoiceFolderKey, TextOf(folder));
}

// Empty when nothing was stored yet, as for SplitterState.
QByteArray DesktopMemory::WindowGeometry() const {
  return OpenStore().value(Key(kWindowGeometryKey)).toByteArray();
}

void DesktopMemory::RememberWindowGeometry(const QByteArray& geometry) {
  QSettings store = OpenStore();
  store.setValue(Key(kWindowGeometryKey), geometry);
}

QByteArray DesktopMemory::SplitterState() const {
  return OpenStore().value(Key(kSplitterStateKey)).toByteArray();
}

void DesktopMemory::RememberSplitterState(const QByteArray& state) {
  QSettings store = OpenStore();
  store.setValue(Key(kSplitterStateKey), state);
}

}  // namespace quillon
