#include "desktop/editor/globals.h"

int moveByX = 0;
std::optional<platform::Color> windowColor;
int fillColorChanged = 0;
int graphicWindowClassActive = 0;
