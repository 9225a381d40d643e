#pragma once
// The passwords among the system parameters, so that nothing made for support carries one: the
// console's and the two levels of the telephone menu. They lead the table's device line.

#include <cstddef>
#include <string>
#include <vector>

#include "schema/sysparam_schema.h"

namespace quillon {

class Database;

namespace schema {

constexpr std::size_t LeadingPasswordFields() {
  std::size_t count = 0;
  while (count < kSysParamFields.size() && kSysParamFields[count].key.starts_with("Password[")) ++count;
  return count;
}

// How many fields at the start of the system parameters' device line are passwords.
inline constexpr std::size_t kSysParamPasswordFields = LeadingPasswordFields();

}  // namespace schema

// The non-empty password values of the database's system parameters (none without the table).
std::vector<std::string> SysParamPasswords(const Database& database);

}  // namespace quillon
