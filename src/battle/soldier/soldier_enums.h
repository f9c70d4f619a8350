// Enumerations of the battle soldier. The baked clip numbers are named by the
// battle controller's records, so they live with the records.
#pragma once

#include "data/enums.h"
