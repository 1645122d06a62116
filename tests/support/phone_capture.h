#pragma once
// A link output that keeps every record the phone writes, for the phone's tests until (and
// beside) a connected peer link. Header only: the phone's test program links the phone.
// Main thread only.
#include <vector>

#include "phone/core/link_output.h"

class CapturingLinkOutput : public pulvane::LinkOutput {
  public:
    void writeRecord(const phonelink::Record& record) override { records.push_back(record); }
    // The records of one link index (the low four bits of byte 1).
    std::vector<phonelink::Record> withIndex(int index) const {
        std::vector<phonelink::Record> out;
        for (const auto& r : records)
            if ((r[1] & 15) == index) out.push_back(r);
        return out;
    }
    std::vector<phonelink::Record> records;
};
