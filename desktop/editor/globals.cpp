#include "desktop/editor/globals.h"

int moveByX = 0;
int fillColorChanged = 0;
int graphicWindowClassActive = 0;
int mouseDownX = 0;
int isMovingObject = 0;
int numX = 0;
int numZ = 0;
int BSnumberFieldX = -1;
int firstTimeRunAplication = 1;
int firstTimeRunAplicationABC = 0;
int firsttimeBrainNote[8] = {};
