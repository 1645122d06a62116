#include "desktop/document/globals.h"

std::atomic<int> setNoPortAccess{0};
std::atomic<int> startToSaveData{0};
std::atomic<int> startToOpenData{0};
int SaveAsPreferenceX = 0;
int XeloversionNumber = 0;
std::shared_ptr<const platform::PlistValue> doc;
int openFromBrainNote = 0;
int HW_BYTEORDERX = 0;
std::string HW_MACHINEStr;
int OpenPreferenceX = 0, OpenRawwaveX = 0, Open2DBarGraphX = 0, Open3DWaterFallX = 0, Open3DWaterFallBSX = 0,
    OpenQTX = 0;
int graphicWindowClass = 0, windowSetupActive = 0;
std::string dataTimeOpenTextStr = "?", RecordingFiledataTimelengthOpenTextStr = "?", nameOpenTextStr = "?",
            XeloversionOpenTextStr = "?", infoOpenTextStr = "?", comment1OpenTextStr = "?",
            comment2OpenTextStr = "?", totalchannelnumberOpenTextStr = "?";
std::atomic<int> setCH1X{1}, setCH2X{1}, setCH3X{0}, setCH4X{0};
