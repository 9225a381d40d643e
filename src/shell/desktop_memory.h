#pragma once
// What the program remembers of the user's desktop between runs, in the per-user settings store:
// the folder last used for settings files and for voice files, the settings files opened last, and
// the main window's geometry and splitter.

#include <QByteArray>
#include <QString>
#include <filesystem>
#include <vector>

namespace quillon {

class DesktopMemory {
 public:
  static constexpr int kRecentFileCount = 8;

  // The folder the user last saved or opened a settings file in; empty when none is known.
  std::filesystem::path SettingsFolder() const;
  // Remembers file's folder and puts file first among the recent files (at most kRecentFileCount).
  void RememberSettingsFile(const std::filesystem::path& file);
  // Newest first.
  std::vector<std::filesystem::path> RecentFiles() const;
  void ForgetRecentFile(const std::filesystem::path& file);

  std::filesystem::path VoiceFolder() const;
  void RememberVoiceFolder(const std::filesystem::path& folder);

  QByteArray WindowGeometry() const;
  void RememberWindowGeometry(const QByteArray& geometry);
  QByteArray SplitterState() const;
  void RememberSplitterState(const QByteArray& state);

 private:
  static QString Read(const char* key);
  static void Write(const char* key, const QString& value);
  void WriteRecentFiles(const std::vector<std::filesystem::path>& files);
};

}  // namespace quillon
