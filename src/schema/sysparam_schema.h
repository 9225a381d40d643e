/*
 * Declares, as compile-time data, the 27 fields of the system-parameters table in device-line
 * order. Each entry may carry, as an eighth member, a mask of digit groups for its code field. The
 * three password fields come first. sysparam_passwords.h counts its leading "Password[" keys from
 * this array and checks at compile time that no later key starts with "Password". Reordering the
 * array therefore changes which values are treated as passwords.
 */
#pragma once
// Fields of the system-parameters table "SYSPARAM", in device-line order.

#include <array>

#include "schema/field_def.h"

namespace quillon::schema {

// The union of three group bits. The transfer, return, mask-substitution and lamp codes take this
// union. AdminModeCode, COCallMask and the status codes (CodeRingback to CodeDisc) take kStarPound
// alone.
inline constexpr unsigned kTransferCodeGroups = kStarPound | kDialControl | kPutNumber;

// The transfer-code key starts with the Cyrillic capital Es (0xD1 in code page 1251), not a Latin C:
// files and devices know the field by exactly that spelling.
inline constexpr std::string_view kXferLocalKey = "\u0421odeXferLocal";

// The passwords must stay at the front. kSysParamPasswordFields counts only the unbroken run of
// "Password[" keys at the start, here 3. A password key placed further down fails the
// static_assert in sysparam_passwords.cpp. Codes are not contiguous, so the device code of a field
// is its own string and not its index. Int fields carry value ranges, such as DTMFLenMs with 10 to
// 1000 and a default of 80.
inline constexpr std::array<FieldDef, 27> kSysParamFields{{
    {"Password[1]", "01", "Пароль настройки", ValueKind::Code, 2, 10, "5827"},
    {"Password[2]", "02", "Пароль уровня 2", ValueKind::Code, 2, 10, "6938"},
    {"Password[3]", "03", "Пароль уровня 3", ValueKind::Code, 2, 10, "7049"},
    {"AdminModeCode", "05", "Код входа в режим настройки", ValueKind::Code, 0, 30, "*731*2", kStarPound},
    {"SeparateTimetables", "06", "Раздельные расписания для линий", ValueKind::Int, 0, 1, "0"},
    {"PulseDialing", "10", "Тип набора УАТС: ", ValueKind::Int, 0, 1, "0"},
    {"DTMFLenMs", "11", "Длительность цифр DTMF(мс)", ValueKind::Int, 10, 1000, "80"},
    {"FlashLenMs", "12", "Длительность FLASH(мс)", ValueKind::Int, 10, 1000, "200"},
    {"GainRxdB12", "13", "Уровень усиления по приему (дБ+12)", ValueKind::Int, 0, 24, "12"},
    {"GainTxdB12", "14", "Уровень усиления по передаче (дБ+12)", ValueKind::Int, 0, 24, "12"},
    {"AGCDisabled", "15", "Автоматическая регулировка усиления", ValueKind::Int, 0, 1, "0"},
    {"XferMode", "16", "Тип перевода звонка:", ValueKind::Int, 0, 2, "0"},
    {"WaitAfterPickupMs", "21", "Пауза перед началом работы при ответе на вызов (мс)", ValueKind::Int, 0, 10000,
     "2000"},
    {"InDiscLenMs", "22", "Время реакции на разрыв шлейфа (мс)", ValueKind::Int, 0, 10000, "500"},
    {kXferLocalKey, "30", "Код перевода вызова (внутренний звонок)", ValueKind::Code, 0, 30, "*0*5*2",
     kTransferCodeGroups},
    {"CodeReturnLocal", "31", "Код возврата к исходному вызову (внутренний звонок)", ValueKind::Code, 0, 30, "*6",
     kTransferCodeGroups},
    {"CodeXferCOCall", "32", "Код перевода вызова (внешний звонок)", ValueKind::Code, 0, 30, "*0*5*2",
     kTransferCodeGroups},
    {"CodeReturnCOCall", "33", "Код возврата к исходному вызову (внешний звонок)", ValueKind::Code, 0, 30, "*6",
     kTransferCodeGroups},
    {"COCallMask", "34", "Маска внешнего звонка ", ValueKind::Code, 0, 10, "-", kStarPound},
    {"COCallSubst", "35", "Замена маски внешнего звонка ", ValueKind::Code, 0, 30, "-", kTransferCodeGroups},
    {"CodeMsgLampOn", "38", "Код включения индикатора сообщения", ValueKind::Code, 0, 30, "-", kTransferCodeGroups},
    {"CodeMsgLampOff", "39", "Код выключения индикатора сообщения", ValueKind::Code, 0, 30, "-", kTransferCodeGroups},
    {"CodeRingback", "40", "Код 'Абонент свободен, идет вызов'", ValueKind::Code, 0, 30, "-", kStarPound},
    {"CodeBusy", "41", "Код 'Абонент занят'", ValueKind::Code, 0, 30, "-", kStarPound},
    {"CodeDND", "42", "Код 'Не беспокоить'", ValueKind::Code, 0, 30, "-", kStarPound},
    {"CodeAnswer", "43", "Код 'Абонент ответил'", ValueKind::Code, 0, 30, "-", kStarPound},
    {"CodeDisc", "44", "Код 'Разрыв соединения'", ValueKind::Code, 0, 30, "-", kStarPound},
}};

}  // namespace quillon::schema
