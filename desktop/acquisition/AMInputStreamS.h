#pragma once
// A named input source of an input stream. Any thread (not shared between threads).
#include <string>
#include <vector>

class AMInputStreamS {
  public:
    explicit AMInputStreamS(std::string name) : name(std::move(name)) {}  // initWithName:

    void setName(const std::string& newName) {
        if (newName != name) name = newName;
    }
    const std::string& inputStreamSourceName() const { return name; }
    int inputStreamSourceUniqueID() const { return 0; }
    std::vector<std::string> inputStreamSourceExternalDeviceNames() const { return {}; }

  private:
    std::string name;
};
