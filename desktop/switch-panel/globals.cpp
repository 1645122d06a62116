#include "desktop/switch-panel/globals.h"

std::atomic<int> maxBScount{64};
std::atomic<int> setTotalCountNormalizeSWX{1};
std::atomic<float> coherenceSWoffset{5.0f};
std::atomic<int> OpenQT{0};
std::atomic<int> ploopSyncX{0};

WindowFrame NomalQTSizeR{400, 400, 655, 552};
float WQTAlphaValue = 1.0f;
int showQTFront = 0;

int setmaxBScountSaveX = 0, setcoherenceSWoffsetSaveX = 0, setBSMaxVsliderSaveX = 0,
    setsetBSMaxFsliderSaveX = 0;
