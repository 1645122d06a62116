#include "desktop/neurofeedback/protocol_globals.h"

int selectGraphModeX = 0;
double coherenceLevel = 70.0;
int coherenceTime = 600;
float TwoPersonGain = 1.0F;
int mirrorMicroVX = 1, mirrorPercentX = 0;
int simpleGraphModeX = 1, detailedGraphModeX = 0;
int LinearModeX = 1, LogModeX = 0;
std::string clientNameXZF = "user / client's name";
