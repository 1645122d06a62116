#pragma once
// Where the records the phone writes go: the peer link's output stream once a link is
// connected, a capturing output in tests. Main thread only.
#include "common/link/phone_record.h"

namespace pulvane {

class LinkOutput {
  public:
    virtual ~LinkOutput() = default;
    // One whole record, offered once.
    virtual void writeRecord(const phonelink::Record& record) = 0;
};

}  // namespace pulvane
