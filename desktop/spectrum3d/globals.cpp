#include "desktop/spectrum3d/globals.h"

#include "desktop/spectrum3d/AM3DSpectrumAppController.h"

int waving = 0;
int editing = 0;
int drawFaceNorms = 0;

float aspect = 1.5f;
float zNear = 1.0f, zFar = 1000.0f;
float PColor_valueYM = 0.0f;
float FColor_valueYM = 0.0f;
int ImageNZ = 0;
int imagePosition = 0;
int show4sphere = 0;
int rotateX = 0;

int displayModeX[kDisplayRows3D][kDisplayElements3D] = {};

int BrainCHXX = 10;
int BSCHXX = 0;
int OffFlashBS = 0;
int flushC[8] = {};
int flushC2 = 0;

float izzz = 64.0f;

WindowFrame AM3DSpectrumX;
int setWframeCotrol3D = 0;
int setDemoNumberA = 0, setDemoNumberDidChanged = 0;
int setDemoNumber3B = 0, setDemoNumber3BDidChanged = 0;
float clear_rgbaB[4] = {0, 0, 0, 0};
int WinBSColor = 0;
double FPSXXnewwave = 0;
int smozeloopBS = 0;
int setdisplayStateFirstTimeBS = 0;
float gErrorTime = 0;
BrainSWWord brainSWXZ[bsw::Rows][bsw::RowWords];
float RotateSpeedUp_valueZ[bsw::Rows] = {}, RotateSpeedDown_valueZ[bsw::Rows] = {},
      RotateSpeedLeft_valueZ[bsw::Rows] = {}, RotateSpeedRight_valueZ[bsw::Rows] = {};
