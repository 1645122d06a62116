#include "desktop/scenes/globals.h"

// [logo scene]
float progressa = 1.0f;
float speeda = 0.0f;
float rgba_colorsLogo[4][4] = {{0, 0, 0, 0}, {1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}};
float* clear_rgbaLogo = rgba_colorsLogo[0];
float lightposa[4] = {1, 1, 1, 0};
float lightamba[4] = {0.3f, 0.3f, 0.3f, 1};
float lightdifa[4] = {0.8f, 0.8f, 0.8f, 1};
int wwa = 0, hha = 0;

// [logo geometry]
float char_O[24][8][3], normal_O[24][8][3];
float char_P[16][8][3], normal_P[16][8][3];
float char_El[49][8][3], normal_El[49][8][3];
float char_G[24][8][3], normal_G[24][8][3];
float accCOS[8], accSIN[8];
float TRANS[7][3];
float ROTAXIS[7][3];
float ROT[7];

// [wave-mesh scene]
float zNeard = 1.0f, zFard = 1000.0f;
float aspectd = 1.25f;
float lightPositiond[4] = {0, 0, 1, 1};
int imagePositionN = 0;
int ImageNXZ = 0;
int xsized = 0, ysized = 0;
int wwdn = 0, hhdn = 0;
