#pragma once
// The phone link record lives with the code both programs share.
#include "common/link/phone_record.h"
