// Registers every server record under its class alias, so that answers arrive typed and records go
// out under their names. Idempotent.
#pragma once

namespace qlm::persist {

void registerRecordAliases();

}  // namespace qlm::persist
