#pragma once

namespace quorin::domain::types {

// Registers the value types under their full names ("quorin::domain::types::ProgramData", ...)
// so that they can travel through queued signals. Safe to call more than once.
void registerMetaTypes();

} // namespace quorin::domain::types
