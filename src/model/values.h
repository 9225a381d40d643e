#pragma once
// Every value type of the settings model, for code that builds or edits records.

#include "model/kt_code.h"
#include "model/kt_code_range.h"
#include "model/kt_file.h"
#include "model/kt_int.h"
#include "model/kt_spec.h"
#include "model/kt_str.h"
#include "model/kt_time.h"
#include "model/kt_type.h"
