/*
 * Reads the device options from the command line and builds the device-side objects around one
 * serial port, which is wrapped in a tracing port that masks passwords. The intended order is
 * construction, Start (which may launch the demo device), Prepare before each job, then Connect
 * and Disconnect. Prepare and Connect both copy the database's passwords into the trace masks.
 * ShowClock lends the clock dialog read and set callbacks only for the time it is shown.
 */
#include "shell/device_windows.h"

#include "devicelink/clock_commands.h"
#include "devicelink/connection.h"
#include "model/kt_table.h"
#include "schema/database.h"
#include "schema/sysparam_passwords.h"
#include "schema/tree_schema.h"
#include "shell/demo_device.h"
#include "shell/frm_clock.h"
#include "shell/frm_read.h"

namespace quillon {
namespace {

QDateTime ToDateTime(const ClockTime& t) {
  return QDateTime(QDate(t.year, t.month, t.day), QTime(t.hour, t.minute, t.second));
}

ClockTime ToClockTime(const QDateTime& when) {
  // The fields go in day, month, year order, then hour, minute, second, as ClockTime lists them.
  return ClockTime{when.date().day(),  when.date().month(),  when.date().year(),
                   when.time().hour(), when.time().minute(), when.time().second()};
}

}  // namespace

DeviceOptions DeviceOptions::TakeFrom(QStringList& arguments) {
  DeviceOptions options;
  const QString portOption = QStringLiteral("--port");
  // Index 0, the program name, is skipped. i grows only past an argument that is kept, because a
  // removal moves the next argument into place: [prog, --port, p, -x] leaves portPath "p" and
  // [prog, -x].
  for (qsizetype i = 1; i < arguments.size();) {
    const QString& argument = arguments[i];
    if (argument == QStringLiteral("--simulator")) {
      options.simulator = true;
      arguments.removeAt(i);
    } else if (argument == portOption) {
      // A trailing --port sets the error and removes the flag; i then equals the size, so the loop
      // ends.
      if (i + 1 >= arguments.size()) {
        options.error = QStringLiteral("После --port нужен путь к устройству.");
        arguments.removeAt(i);
        continue;
      }
      options.portPath = arguments[i + 1].toStdString();
      arguments.remove(i, 2);
    } else if (argument.startsWith(portOption + QLatin1Char('='))) {
      options.portPath = argument.mid(portOption.size() + 1).toStdString();
      // "--port=" with nothing after it gives an empty path and the error. A later option
      // overwrites the path, but an error once set stays set.
      if (options.portPath.empty()) options.error = QStringLiteral("После --port нужен путь к устройству.");
      arguments.removeAt(i);
    } else {
      ++i;
    }
  }
  return options;
}

// port_, tracing_, pump_ and ports_ are declared before frm_read_, so they are built before the
// transfer window that is given them and are destroyed after it.
DeviceWindows::DeviceWindows(DeviceOptions options, QWidget* parent) : options_(std::move(options)) {
  ports_.explicitPath = options_.portPath;
  // A read of the system parameters brings the device's own passwords.
  tracing_.AddSecretObjectFields(std::string(schema::kSysParamTable.code), schema::kSysParamPasswordFields);
  frm_read_ = std::make_unique<Tfrm_read>(tracing_, pump_, ports_, parent);
  frm_read_->Session().converter = &converter_;
  frm_clock_ = std::make_unique<Tfrm_clock>(parent);
}

DeviceWindows::~DeviceWindows() = default;

bool DeviceWindows::Start(QString* error) {
  // An option error stops Start even when no simulator was asked for.
  if (!options_.error.isEmpty()) {
    if (error) *error = options_.error;
    return false;
  }
  if (!options_.simulator) return true;
  demo_ = std::make_unique<DemoDevice>();
  // On failure demo_ is reset, so Demo() returns null and no poll hook is installed.
  if (!demo_->Start(error)) {
    demo_.reset();
    return false;
  }
  // The hook dereferences demo_, which is non-null from here on.
  ports_.beforeAdapterPoll = [this] { demo_->OnAdapterPoll(); };
  return true;
}

void DeviceWindows::Prepare(Database& database, const std::filesystem::path& tempFolder, int comPort,
                            std::function<void()> onDeviceInfo) {
  ports_.configuration = database.configuration;
  // The number is captured by value, so the port answers with the comPort of the latest Prepare.
  ports_.comPort = [comPort] { return comPort; };
  frm_read_->configuration = database.configuration;
  frm_read_->SetComPortNumber(comPort);
  frm_read_->Session().tempFolder = tempFolder.string();
  frm_read_->Transfer().messagesFolder = database.messagesFolder;
  frm_read_->deviceInfo = database.deviceInfo.get();
  frm_read_->onDeviceInfo = std::move(onDeviceInfo);
  // A write of the system parameters sends the database's passwords, perhaps edited since the login.
  MaskPasswordsOf(database);
}

void DeviceWindows::MaskPasswordsOf(const Database& database) {
  for (const std::string& secret : SysParamPasswords(database)) tracing_.AddSecret(secret);
}

bool DeviceWindows::Connect(Database& database) {
  // The login password is the "Password[1]" record when the database has system parameters,
  // otherwise an empty string.
  const KT_RECORD* password = database.sysParam ? database.sysParam->FindRecord("Password[1]") : nullptr;
  // Masked again here because passwords may have been edited since Prepare.
  MaskPasswordsOf(database);
  frm_read_->SetUiState(Tfrm_read::usBusy);
  const bool connected = quillon::Connect(
      frm_read_->Session(), ports_, password ? password->GetValue() : std::string(), *database.deviceInfo,
      [&database](const std::string& payload) { database.deviceInfo->ParseDeviceLine(payload); });
  // The idle state comes back whether or not the connection succeeded.
  frm_read_->SetUiState(Tfrm_read::usIdle);
  return connected;
}

void DeviceWindows::Disconnect() {
  quillon::Disconnect(frm_read_->Session());
}

std::string DeviceWindows::LineLostText() const {
  return frm_read_->Session().LineLostText();
}

int DeviceWindows::ShowClock(Database& database) {
  ConsoleSession& session = frm_read_->Session();
  KT_TABLE& clock = *database.clock;
  // Both callbacks capture the session and the clock table by reference. They are cleared after
  // exec so that the dialog keeps nothing pointing into this database.
  frm_clock_->readClock = [&session, &clock]() -> std::optional<QDateTime> {
    ClockTime time;
    if (!ReadClock(session, clock, time)) return std::nullopt;
    return ToDateTime(time);
  };
  frm_clock_->setClock = [&session, &clock](const QDateTime& when) {
    return SetClock(session, clock, ToClockTime(when));
  };
  const int result = frm_clock_->exec();
  frm_clock_->readClock = nullptr;
  frm_clock_->setClock = nullptr;
  return result;
}

}  // namespace quillon
