#pragma once

// The salvage reads pages with the driver's page cipher, the one that also checks page 1 before
// SQLite takes its header.
#include "Base/Connection/SqlCipherDriver/SqlCipherPageCipher.h"

using SalvageCipher = quorin::base::connection::sqlcipherdriver::SqlCipherPageCipher;
