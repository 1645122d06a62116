#include "desktop/document/globals.h"

std::atomic<int> setNoPortAccess{0};
