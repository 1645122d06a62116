#pragma once
// The output texts (rule, else and suffix texts, the texts of the output ports) are
// shared texts: a worker thread sends them while the main thread may replace them.
#include <cstddef>

#include "platform/foundation/shared_text.h"

// They hold at most this many bytes (the longest text that fitted the original fixed
// buffers); longer ones are cut.
inline constexpr size_t kMaxOutputTextBytes = 511;

using SharedText = platform::SharedText<kMaxOutputTextBytes>;
