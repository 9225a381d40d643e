#pragma once
// Fields of each voice menu, in device-line order.

#include <array>

#include "schema/field_def.h"

namespace quillon::schema {

// Digit actions may start the caller-number actions (catalogue 2); the other events may not (catalogue 4).
// The digit actions run 1 .. 9, then 0 with the code "110". Three captions carry doubled blanks.
inline constexpr std::array<FieldDef, 27> kMenuFields{{
    {"Desc", "00", "Описание меню", ValueKind::Str, 0, 31, ""},
    {"Message", "01", "Файл", ValueKind::File, 0, 0, "-"},
    {"ActionTO", "100", "Действие - таймаут", ValueKind::Action, 0, 0, "02", kNoCombinations,
     Catalogue::NoDefaultNoUser},
    {"ActionDTMF[1]", "101", "Действие - ввод цифры 1", ValueKind::Action, 0, 0, "02", kNoCombinations,
     Catalogue::NoDefaultWithUser},
    {"ActionDTMF[2]", "102", "Действие - ввод цифры 2", ValueKind::Action, 0, 0, "02", kNoCombinations,
     Catalogue::NoDefaultWithUser},
    {"ActionDTMF[3]", "103", "Действие - ввод цифры 3", ValueKind::Action, 0, 0, "02", kNoCombinations,
     Catalogue::NoDefaultWithUser},
    {"ActionDTMF[4]", "104", "Действие - ввод цифры 4", ValueKind::Action, 0, 0, "02", kNoCombinations,
     Catalogue::NoDefaultWithUser},
    {"ActionDTMF[5]", "105", "Действие - ввод цифры 5", ValueKind::Action, 0, 0, "02", kNoCombinations,
     Catalogue::NoDefaultWithUser},
    {"ActionDTMF[6]", "106", "Действие - ввод цифры 6", ValueKind::Action, 0, 0, "02", kNoCombinations,
     Catalogue::NoDefaultWithUser},
    {"ActionDTMF[7]", "107", "Действие - ввод цифры 7", ValueKind::Action, 0, 0, "02", kNoCombinations,
     Catalogue::NoDefaultWithUser},
    {"ActionDTMF[8]", "108", "Действие - ввод цифры 8", ValueKind::Action, 0, 0, "02", kNoCombinations,
     Catalogue::NoDefaultWithUser},
    {"ActionDTMF[9]", "109", "Действие - ввод цифры 9", ValueKind::Action, 0, 0, "02", kNoCombinations,
     Catalogue::NoDefaultWithUser},
    {"ActionDTMF[0]", "110", "Действие - ввод цифры 0", ValueKind::Action, 0, 0, "02", kNoCombinations,
     Catalogue::NoDefaultWithUser},
    {"ActionSTAR", "111", "Действие  - ввод *", ValueKind::Action, 0, 0, "02", kNoCombinations,
     Catalogue::NoDefaultNoUser},
    {"ActionPOUND", "112", "Действие  - ввод #", ValueKind::Action, 0, 0, "02", kNoCombinations,
     Catalogue::NoDefaultNoUser},
    {"ActionFAX", "113", "Действие -  сигнал факса", ValueKind::Action, 0, 0, "02", kNoCombinations,
     Catalogue::NoDefaultNoUser},
    {"Wait1stDigit", "31", "Время ожидания набора первой цифры", ValueKind::Int, 0, 240, "10"},
    {"WaitInterDigit", "32", "Время ожидания набора остальных цифр", ValueKind::Int, 1, 240, "5"},
    {"WaitForAnswer", "33", "Время ожидания ответа при переводе вызова", ValueKind::Int, 0, 240, "25"},
    {"MenuBadInput", "41", "Меню 'Ошибка ввода'", ValueKind::Int, 0, kLastMenu, "0"},
    {"MenuDialError", "42", "Меню 'Ошибка набора'", ValueKind::Int, 0, kLastMenu, "0"},
    {"MenuBusy", "43", "Меню 'Абонент без почтового ящика занят'", ValueKind::Int, 0, kLastMenu, "0"},
    {"MenuBusyMB", "44", "Меню 'Абонент с почтовым ящиком занят'", ValueKind::Int, 0, kLastMenu, "0"},
    {"MenuNA", "45", "Меню 'Абонент без почтового ящика не отвечает/недоступен'", ValueKind::Int, 0, kLastMenu, "0"},
    {"MenuNAMB", "46", "Меню 'Абонент с почтовым ящиком не отвечает/недоступен'", ValueKind::Int, 0, kLastMenu, "0"},
    {"MenuOperBusy", "47", "Меню 'Оператор занят'", ValueKind::Int, 0, kLastMenu, "0"},
    {"MenuOperNA", "48", "Меню 'Оператор не отвечает'", ValueKind::Int, 0, kLastMenu, "0"},
}};

}  // namespace quillon::schema
