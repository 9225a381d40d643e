/*
 * Declares, as compile-time data, the field lists of the mailbox, substitute-message,
 * device-information and clock tables. Each FieldDef entry holds a key, the field's code on the
 * device line, a description, a value kind, two bounds and a default text. The two bounds act as a
 * value range for Int fields (MaxMsgs 1 to 500). For Date and Time fields both bounds equal the
 * default's length: 6 for "010101" and 4 for "0000". The table builders turn these entries into
 * records, in this order.
 */
#pragma once
// Fields of the mailbox, message, device-information and clock tables, in device-line order.

#include <array>

#include "schema/field_def.h"

namespace quillon::schema {

// Every mailbox starts with the same two-digit password.
inline constexpr std::string_view kDefaultMailboxPassword = "00";

// "DaysToKeep" and "AutoRemoveOld" share the field number "05", as the device numbers them.
inline constexpr std::array<FieldDef, 16> kMailboxFields{{
    {"OwnerNum", "01", "Номер владельца ящика", ValueKind::Code, 0, 20, "-"},
    {"Pwd", "02", "Пароль ящика", ValueKind::Code, 2, 10, kDefaultMailboxPassword},
    {"MaxSizeMin", "03", "Емкость ящика в минутах", ValueKind::Int, 1, 500, "10"},
    {"MaxMsgs", "04", "Максимальное количество сообщений в ящике", ValueKind::Int, 1, 500, "40"},
    {"DaysToKeep", "05", "Количество дней хранения сообщения", ValueKind::Int, 0, 30, "7"},
    {"AutoRemoveOld", "05", "Автоматически удалять старые сообщения при переполнении ящика", ValueKind::Int, 0, 1, "0"},
    {"Greet", "10", "Приветствие", ValueKind::File, 0, 0, "-"},
    {"AlwaysPlayGreeting", "11",
     "Всегда воспроизводить приветствие (1) / воспроизводить приветствие только при переводе на п/я по "
     "'занято/нет ответа'",
     ValueKind::Int, 0, 1, "0"},
    {"ReverseOrder", "12", "Сообщение воспроизводятся в порядке поступления (0) / в обратном порядке (1)",
     ValueKind::Int, 0, 1, "0"},
    {"AnnounceMode", "20",
     "Способ оповещения о сообщениях: без оповещений (0) / индикатором сообщений на ТА  (1) / звонком на "
     "городской номер абонента (2)",
     ValueKind::Int, 0, 2, "0"},
    {"AnnouncePeriodMin", "21", "Интервал оповещений в минутах", ValueKind::Int, 0, 120, "30"},
    {"AnnounceWaitRings", "22", "Количество звонков при оповещении", ValueKind::Int, 1, 99, "6"},
    {"AnnouncePhone", "23", "Номер для оповещения (если отличается от номера ящика)", ValueKind::Code, 0, 20, "-"},
    {"CallFwdMode", "30", "Режим переадресации звонков: отключена (0)/ на другой номер (1) / на почтовый ящик (2)",
     ValueKind::Int, 0, 2, "0"},
    {"CallFwdWaitRings", "31", "Количество звонков при переадресации", ValueKind::Int, 1, 99, "6"},
    {"CallFwdNum", "32", "Номер телефона для переадресации", ValueKind::Code, 0, 20, "-"},
}};

// All six substitute messages are File fields with codes "01" to "06", both bounds 0 and the
// default "-". Each description names the prompt played when the field holds nothing.
inline constexpr std::array<FieldDef, 6> kSubstFields{{
    {"MsgBeforeXfer", "01", "Выдается перед переводом звонка. По умолчанию: отсутствует", ValueKind::File, 0, 0, "-"},
    {"MsgAfterXfer", "02", "Выдается вызванному абоненту перед соединением. ПО умолчанию: отсутствует", ValueKind::File,
     0, 0, "-"},
    {"MsgBeforeLeaveMsg", "03",
     "Выдается перед записью сообщения в почтовый ящик. По умолчанию: 'Оставьте сообщение после сигнала, по "
     "завершении нажмите # или повесьте трубку'",
     ValueKind::File, 0, 0, "-"},
    {"MsgAfterLeaveMsg", "04",
     "Выдается после записи сообщение в почтовый ящик. По умолчанию: 'Нажмите 1, чтобы прослушать сообщение, 2, "
     "чтобы записать сообщение заново, или повесьте трубку'",
     ValueKind::File, 0, 0, "-"},
    {"MsgLeaveMsgFailed", "05", "Выдается при ошибке записи в почтовый ящик. По умолчанию: 'Сообщение не записано'",
     ValueKind::File, 0, 0, "-"},
    {"MsgMailboxFull", "06", "Выдается при переполнении почтового ящика По умолчанию: 'Почтовый ящик переполнен'",
     ValueKind::File, 0, 0, "-"},
}};

// 2^32 - 1, the upper bound of SerialNum, ConfigKey and FreeSpaceBytes. It is declared long long
// because the value does not fit a 32-bit signed int.
inline constexpr long long kMaxUnsigned32 = 4294967295LL;
// Opening a settings file skips this key when loading the device information. Saving writes the
// database configuration's id under it instead of the field's value.
inline constexpr std::string_view kConfigIdKey = "ConfigID";

// The "ConfigID" default is the selected configuration's id; the builder puts it in.
inline constexpr std::array<FieldDef, 6> kDeviceInfoFields{{
    {"ModelCode", "0", "Код модели устройства", ValueKind::Int, 0, 99, "0"},
    {"SerialNum", "1", "Серийный номер устройства", ValueKind::Int, 0, kMaxUnsigned32, "0"},
    {"SoftVer", "2", "Версия ПО в формате A.BB.CC ", ValueKind::Str, 0, 8, "?.??.??"},
    {kConfigIdKey, "3", "Код конфигурации", ValueKind::Int, 0, 9999, "0"},
    {"ConfigKey", "4", "Ключ конфигурации", ValueKind::Int, 0, kMaxUnsigned32, "0"},
    {"FreeSpaceBytes", "9", "Объем свободного места в памяти в байтах ", ValueKind::Int, 0, kMaxUnsigned32, "0"},
}};

// These codes are single digits, like the device-information codes, unlike the two-digit codes of
// the mailbox and substitute tables. Seconds is a plain Int limited to 0 to 59.
inline constexpr std::array<FieldDef, 3> kClockFields{{
    {"Date", "0", "Текущая дата (ddmmyy)", ValueKind::Date, 6, 6, "010101"},
    {"Time", "1", "Текущее время (hhmm)", ValueKind::Time, 4, 4, "0000"},
    {"Seconds", "2", "Текущее время (секунды)", ValueKind::Int, 0, 59, "0"},
}};

}  // namespace quillon::schema
