/*
 * Turns a failed serial-port open into one of four kinds and a user message. ClassifyPortFailure
 * inspects the device file, and PortFailureReason appends Linux advice to the system's text for
 * the permission and busy kinds.
 */
#include "platform/port_open_failure.h"

#include <unistd.h>

#include <cerrno>
#include <filesystem>

namespace quillon {

PortFailureKind ClassifyPortFailure(const std::string& devicePath, bool refusedAsLocked) {
  std::error_code error;
  if (!std::filesystem::exists(devicePath, error)) return PortFailureKind::NotFound;
  // The checks run in order, so a missing file wins over permissions. Only an EACCES refusal
  // counts as a permission problem; any other access failure falls through to the lock flag.
  if (::access(devicePath.c_str(), R_OK | W_OK) != 0 && errno == EACCES) return PortFailureKind::PermissionDenied;
  if (refusedAsLocked) return PortFailureKind::Busy;
  return PortFailureKind::Other;
}

std::string PortFailureReason(PortFailureKind kind, const std::string& devicePath, const std::string& systemText) {
  const std::string reason = devicePath + ": " + systemText;
  switch (kind) {
    case PortFailureKind::NotFound:
      // Only this kind leaves systemText out of the message.
      return devicePath + ": устройство не найдено.";
    case PortFailureKind::PermissionDenied:
      return reason +
             "\nНет прав на доступ к порту. Обычно помогает добавить пользователя в группу dialout "
             "(sudo usermod -aG dialout $USER) и войти в систему заново.";
    case PortFailureKind::Busy:
      return reason +
             "\nПорт занят другой программой (часто это ModemManager или brltty, или ещё одна копия "
             "конфигуратора). Закройте её или запретите ей доступ к порту.";
    case PortFailureKind::Other:
      break;
  }
  return reason;
}

}  // namespace quillon
