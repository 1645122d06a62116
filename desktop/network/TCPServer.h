#pragma once
// The phone link's listener lives with the code both programs share.
#include "common/link/TCPServer.h"
