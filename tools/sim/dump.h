#pragma once
// "--dump FILE.json": the store as the device would answer " geto " for every object, the files held by
// file fields (name, size, CRC-32), the firmware images received and what happened to the device.
// Texts are converted from code page 1251 to UTF-8.

#include <string>

#include "device_context.h"
#include "object_store.h"

namespace quillon::sim {

std::string DumpJson(const ObjectStore& store, const DeviceRecord& record);
std::string JsonString(std::string_view utf8);

}  // namespace quillon::sim
