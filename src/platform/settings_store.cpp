#include "platform/settings_store.h"

#include <QSettings>

namespace quillon {

int SettingsStore::ReadIntOrStore(const QString& key, int fallback) {
  QSettings settings(QStringLiteral("ORMA"), QStringLiteral("Quillon"));
  const QVariant stored = settings.value(key);
  if (stored.isValid()) {
    bool isNumber = false;
    const int number = stored.toString().trimmed().toInt(&isNumber, 10);
    if (isNumber) return number;
  }
  settings.setValue(key, fallback);
  settings.sync();
  return fallback;
}

}  // namespace quillon
