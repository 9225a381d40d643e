#pragma once
// Fields of the extension-group table "EXTTABLE" and of each timetable, in device-line order.

#include <array>

#include "schema/field_def.h"

namespace quillon::schema {

// One record per extension group, i = 0 .. ExtGroupCount - 1 (last is filled in by the builder).
inline constexpr FieldRun kExtGroupRun{"ExtTable[", 0, 0, 0, "Группа номеров [", "]", ValueKind::CodeRange, 1, 41, "-"};

inline constexpr std::array<std::string_view, 7> kWeekdayNames{"Понедельник", "Вторник", "Среда",      "Четверг",
                                                               "Пятница",     "Суббота", "Воскресение"};

// The night ring count is listed under "NightNRings" but files and devices know it as "NigtNRings".
inline constexpr std::array<FieldDef, 9> kTimetableHeadFields{{
    {"DayMenu", "01", "Дневное меню", ValueKind::Int, 0, kLastMenu, "0"},
    {"NightMenu", "02", "Ночное меню", ValueKind::Int, 0, kLastMenu, "0"},
    {"DayOffMenu", "03", "Меню выходного дня", ValueKind::Int, 0, kLastMenu, "0"},
    {"DayNRings", "11", "Число звонков до ответа на вызов (день)", ValueKind::Int, 1, 99, "1"},
    {"NightNRings", "12", "Число звонков до ответа на вызов (ночь)", ValueKind::Int, 1, 99, "1", kNoCombinations,
     Catalogue::None, "NigtNRings"},
    {"DayOffNRings", "13", "Число звонков до ответа на вызов (выходной)", ValueKind::Int, 1, 99, "1"},
    {"DayOperNum", "15", "Номер оператора (день)", ValueKind::Code, 1, 20, "-"},
    {"NightOperNum", "16", "Номер оператора (ночь)", ValueKind::Code, 1, 20, "-"},
    {"DayOffOperNum", "17", "Номер оператора (выходной)", ValueKind::Code, 1, 20, "-"},
}};

inline constexpr std::array<FieldRun, 6> kTimetableRuns{{
    {"DayStart[", 1, 7, 20, "Время начала рабочего дня, [", "]", ValueKind::Time, 4, 4, "0000", true},
    {"DayEnd[", 1, 7, 30, "Время конца рабочего дня, [", "]", ValueKind::Time, 4, 4, "2359", true},
    {"UseHoliday[", 0, 9, 40, "Использовать данные для праздника[", "]", ValueKind::Int, 0, 1, "0"},
    {"HolidayStart[", 0, 9, 50, "Дата начала для праздника[", "]", ValueKind::DateNoYear, 4, 4, "0101"},
    {"HolidayEnd[", 0, 9, 60, "Дата конца для праздника[", "]", ValueKind::DateNoYear, 4, 4, "0101"},
    {"HolidayMenu[", 0, 9, 70, "Стартовое меню для праздника[", "]", ValueKind::Int, 0, kLastMenu, "0"},
}};

}  // namespace quillon::schema
