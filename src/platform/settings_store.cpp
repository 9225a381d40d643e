/*
 * Reads integer preferences from the per-user QSettings store, opening it afresh on each call.
 * StoredInt accepts a value only when its text, trimmed, parses as a base-10 int.
 */
#include "platform/settings_store.h"

#include <QSettings>
#include <optional>

namespace quillon {

namespace {

std::optional<int> StoredInt(const QSettings& settings, const QString& key) {
  const QVariant stored = settings.value(key);
  if (!stored.isValid()) return std::nullopt;
  bool isNumber = false;
  // Going through text accepts a stored " 3 " and rejects "3x", which then counts as absent, so
  // the fallback applies.
  const int number = stored.toString().trimmed().toInt(&isNumber, 10);
  if (!isNumber) return std::nullopt;
  return number;
}

}  // namespace

int SettingsStore::ReadIntOrStore(const QString& key, int fallback) {
  QSettings settings(QStringLiteral("ORMA"), QStringLiteral("Quillon"));
  if (const std::optional<int> number = StoredInt(settings, key)) return *number;
  settings.setValue(key, fallback);
  settings.sync();
  return fallback;
}

int SettingsStore::ReadInt(const QString& key, int fallback) const {
  const QSettings settings(QStringLiteral("ORMA"), QStringLiteral("Quillon"));
  return StoredInt(settings, key).value_or(fallback);
}

int StoredComPort() {
  return SettingsStore().ReadInt(QString::fromLatin1(kComPortKey), kDefaultComPort);
}

}  // namespace quillon
