#pragma once
// Makes the model value a field row describes, holding the field's default.

#include <memory>

#include "model/kt_type.h"
#include "schema/field_list.h"

namespace quillon::schema {

std::unique_ptr<KT_TYPE> MakeValue(const Field& field);

}  // namespace quillon::schema
