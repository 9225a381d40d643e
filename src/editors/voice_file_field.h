#pragma once
// A voice-file field: the file name of a KT_FILE record in a read-only edit, a browse button that
// copies a WAV file into the field's folder, a clear button and the player of the file.
// The field's folder is the messages folder + the table's object code + the field's code, so that
// every field of every table has a folder of its own.

#include <QWidget>
#include <string>

class QLabel;
class QLineEdit;
class QPushButton;

namespace quillon {

class EditorContext;
class KT_RECORD;
class PlayerButtons;

// messagesFolder + object code of the record's table + the record's code + "/".
std::string VoiceFolder(const std::string& messagesFolder, const KT_RECORD& record);

class VoiceFileField : public QWidget {
  Q_OBJECT

 public:
  explicit VoiceFileField(EditorContext& context, QWidget* parent = nullptr);

  // Whether browsing replaces a file of the same name already in the folder (pages differ).
  void SetOverwrite(bool overwrite) { overwrite_ = overwrite; }

  // Shows the record's file name and opens the file in the player.
  void Bind(KT_RECORD& record);
  // Closes the player and forgets the record (the page is being left).
  void Leave();
  KT_RECORD* Record() const { return record_; }
  std::string Folder() const;

  // The browse button: asks for a WAV file and takes it over (see TakeFile).
  void Browse();
  // Copies the file into the field's folder, opens the copy in the player and, when the player takes
  // it, stores its name. False (the field unchanged) when the copy or the player fails.
  bool TakeFile(const std::string& source);
  // The clear button: closes the player and stores "-"; the file stays in the folder.
  void Clear();
  // Opens path in the player: disabled without a file, error box when the player refuses it.
  bool CheckPlayer(const std::string& path);

  QLabel* lbl_Name;
  QLineEdit* me_File;
  QPushButton* bt_Load;
  QPushButton* bt_Clear;
  PlayerButtons* mp;

 signals:
  // After the record was stored from the field (browse or clear), accepted or not.
  void Stored(bool accepted);

 private:
  void Store(const QString& fileName);

  EditorContext& context_;
  KT_RECORD* record_ = nullptr;
  bool overwrite_ = true;
};

}  // namespace quillon
