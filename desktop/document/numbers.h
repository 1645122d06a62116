#pragma once
// Decimal text as every number of a document is stored ("%d", "%f") and read back.
#include <string>

#include "desktop/acquisition/conversion.h"

std::string decimalText(int value);  // "%d"
std::string realText(double value);  // "%f"
// srtToLong / srtToFloat of a string (an absent value reads as 0).
int readInt(const std::string* text);
float readFloat(const std::string* text);
