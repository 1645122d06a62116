#include "desktop/neurofeedback/globals.h"

int gridZE = 64;
float zNearZE = 15, zFarZE = 5000;
float aspectZE = 1.25f;
float lightPositionZE[4] = {0, 0, 0, 0};
int Level = 0;

std::optional<platform::Color> backgroundColorX;
int WinRawColorX = 0;
int positionZZE = 0;

float lightYSlider_value = 1, lightZSlider_value = 1;
