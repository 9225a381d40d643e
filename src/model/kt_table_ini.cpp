/*
 * Writes a table to the settings file and reads it back, section by section, recursing so each
 * sub-table handles its own section.
 */
#include "model/ini_document.h"
#include "model/kt_table.h"

namespace quillon {

void KT_TABLE::SaveToIni(IniDocument& ini) const {
  for (const Entry& entry : records_) {
    const KT_RECORD& record = *entry.record;
    if (const auto* table = record.ValueAs<KT_TABLE>()) {
      ini.WriteBool(table->GetName(), "isVisible", table->IsVisible());
      table->SaveToIni(ini);
    } else {
      ini.WriteString(GetName(), record.Name(), record.Value().GetValue());
    }
  }
}

void KT_TABLE::LoadFromIni(const IniDocument& ini) {
  for (const Entry& entry : records_) {
    KT_RECORD& record = *entry.record;
    if (auto* table = record.ValueAs<KT_TABLE>()) {
      // A section lacking isVisible, or absent from the file, hides the sub-table.
      table->SetVisible(ini.ReadBool(table->GetName(), "isVisible", false));
      table->LoadFromIni(ini);
    } else {
      KT_TYPE& value = record.Value();
      value.SetValue(ini.ReadString(GetName(), record.Name(), value.GetValue()));
    }
  }
}

}  // namespace quillon
