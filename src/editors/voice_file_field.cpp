/*
 * A widget for a record whose value names a voice file. The file lives in a folder made of the
 * messages folder, the table's value and the record's code. Bind shows the record's text and opens
 * the file in the player when it exists. Browse lets the user pick a file, TakeFile copies it into
 * the folder and stores its name, and Clear stores "-". Store writes into the record, shows what
 * the record kept and emits Stored.
 */
#include "editors/voice_file_field.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "editors/editor_context.h"
#include "editors/player_buttons.h"
#include "editors/qt_text.h"
#include "model/kt_record.h"
#include "model/kt_table.h"
#include "model/user_prompt.h"
#include "platform/media/wave_player.h"

namespace quillon {

// For example messages folder "msgs", table value "A" and code "12" give "msgs/A12/". An empty
// messages folder gets no slash, and a record without a table contributes only its code.
std::string VoiceFolder(const std::string& messagesFolder, const KT_RECORD& record) {
  std::string folder = messagesFolder;
  if (!folder.empty() && folder.back() != '/') folder += '/';
  const KT_TABLE* table = record.Table();
  folder += (table ? table->GetValue() : std::string()) + record.Code() + "/";
  return folder;
}

VoiceFileField::VoiceFileField(EditorContext& context, QWidget* parent) : QWidget(parent), context_(context) {
  lbl_Name = new QLabel(QStringLiteral("Имя файла"), this);
  me_File = new QLineEdit(this);
  me_File->setReadOnly(true);  // set only by browse and clear
  me_File->setObjectName(QStringLiteral("me_File"));
  lbl_Name->setBuddy(me_File);
  bt_Load = new QPushButton(QStringLiteral("Обзор  ..."), this);
  bt_Clear = new QPushButton(QStringLiteral("Очистить"), this);
  mp = new PlayerButtons(this);

  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->addWidget(lbl_Name, 0, 0);
  grid->addWidget(me_File, 0, 1);
  grid->addWidget(bt_Load, 0, 2);
  grid->addWidget(bt_Clear, 0, 3);
  grid->addWidget(mp, 1, 1);
  grid->setColumnStretch(1, 1);

  connect(bt_Load, &QPushButton::clicked, this, &VoiceFileField::Browse);
  connect(bt_Clear, &QPushButton::clicked, this, &VoiceFileField::Clear);
}

std::string VoiceFileField::Folder() const {
  return record_ ? VoiceFolder(context_.MessagesFolder(), *record_) : std::string();
}

void VoiceFileField::Bind(KT_RECORD& record) {
  record_ = &record;
  me_File->setText(ToQt(record.GetDisplayText()));
  me_File->setToolTip(ToQt(record.Value().GetDescription()));
  bt_Load->setEnabled(true);
  bt_Clear->setEnabled(true);
  // The player opens the file only if it exists in the record's folder.
  CheckPlayer(Folder() + FromQt(me_File->text()));
}

// After Leave, Browse, Clear and TakeFile do nothing until the next Bind.
void VoiceFileField::Leave() {
  mp->CloseFile();
  record_ = nullptr;
}

// A missing file just closes the player and returns false without a message; a file that exists
// but will not open shows the player's error text.
bool VoiceFileField::CheckPlayer(const std::string& path) {
  const QString file = ToQt(path);
  if (!QFileInfo(file).isFile()) {
    mp->CloseFile();
    return false;
  }
  if (mp->OpenFile(file)) return true;
  const WavePlayer& player = mp->Player();
  context_.Prompt().ShowMessage("Не удалось открыть для прослушивания файл «" + FromQt(QFileInfo(file).fileName()) +
                                "»: " + FromQt(player.ErrorText()) + ".");
  return false;
}

void VoiceFileField::Browse() {
  if (!record_) return;
  const std::optional<std::string> chosen = context_.ChooseVoiceFile(window(), context_.MessagesFolder());
  // No choice or an empty path counts as cancelled.
  if (chosen && !chosen->empty()) TakeFile(*chosen);
}

bool VoiceFileField::TakeFile(const std::string& source) {
  if (!record_) return false;
  const QString folder = ToQt(Folder());
  const QFileInfo sourceInfo(ToQt(source));
  const QString target = folder + sourceInfo.fileName();
  // The target keeps the source's file name, and the player is closed before the target may be
  // replaced.
  mp->CloseFile();
  if (!QDir().mkpath(folder)) {
    context_.Prompt().ShowMessage("Не удалось создать папку " + FromQt(QDir::toNativeSeparators(folder)));
    return false;
  }
  // A file picked from the field's own folder is already in place: removing the target first would
  // delete the only copy.
  const bool alreadyThere =
      QFileInfo(target).exists() && QFileInfo(target).canonicalFilePath() == sourceInfo.canonicalFilePath();
  if (!alreadyThere) {
    // An existing target is removed only when overwrite_ is set; otherwise it is kept and used as
    // it is, and the copy is skipped.
    if (QFileInfo::exists(target) && overwrite_) QFile::remove(target);
    if (!QFileInfo::exists(target) && !QFile::copy(sourceInfo.filePath(), target)) {
      context_.Prompt().ShowMessage("Не удалось скопировать файл " +
                                    FromQt(QDir::toNativeSeparators(sourceInfo.filePath())));
      return false;
    }
  }
  // A file the player cannot open is not stored, even though it may already have been copied.
  if (!CheckPlayer(FromQt(target))) return false;
  // Only the bare file name is stored, since the folder follows from the record.
  Store(sourceInfo.fileName());
  return true;
}

void VoiceFileField::Clear() {
  if (!record_) return;
  mp->CloseFile();
  // The file itself stays on disk.
  Store(QStringLiteral("-"));
}

void VoiceFileField::Store(const QString& fileName) {
  me_File->setText(fileName);
  const bool accepted = record_->SetText(FromQt(fileName));
  // Shows the record's own text afterwards, so a rejected name is not left on screen.
  me_File->setText(ToQt(record_->GetDisplayText()));
  emit Stored(accepted);
}

}  // namespace quillon
