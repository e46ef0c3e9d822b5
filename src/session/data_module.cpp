#include "session/data_module.h"

TDM* DM = nullptr;
