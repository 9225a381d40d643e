#include "schema/sysparam_passwords.h"

#include "schema/database.h"

namespace quillon {

namespace {

// A trace masks passwords in a read reply by their place in the line: a password field elsewhere would
// reach it unmasked.
constexpr bool NoPasswordAfterTheLeadingOnes() {
  for (std::size_t i = schema::kSysParamPasswordFields; i < schema::kSysParamFields.size(); ++i) {
    if (schema::kSysParamFields[i].key.starts_with("Password")) return false;
  }
  return true;
}
static_assert(NoPasswordAfterTheLeadingOnes());

}  // namespace

std::vector<std::string> SysParamPasswords(const Database& database) {
  std::vector<std::string> passwords;
  if (!database.sysParam) return passwords;
  for (std::size_t i = 0; i < schema::kSysParamPasswordFields; ++i) {
    const KT_RECORD* record = database.sysParam->FindRecord(schema::kSysParamFields[i].key);
    if (record && !record->GetValue().empty()) passwords.push_back(record->GetValue());
  }
  return passwords;
}

}  // namespace quillon
