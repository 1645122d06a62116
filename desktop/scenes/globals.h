#pragma once
// Process-wide state of the OpenGL scenes: the letter logo's fly-in, background, light and
// part geometry, shared by every logo window of the process. Main thread only.
//
// Sections: [logo scene] [logo geometry] [wave-mesh scene]

// [logo scene]
extern float progressa;              // fly-in position: 1 scattered .. 0 assembled [1.0]
extern float speeda;                 // taken off progressa at each animation step [0.0]
extern float rgba_colorsLogo[4][4];  // background colours: black, red, green, blue (alpha 0)
extern float* clear_rgbaLogo;        // the background row in use [row 0]
extern float lightposa[4];           // light 0: directional, from (1, 1, 1)
extern float lightamba[4];           // light 0 ambient [0.3 grey]
extern float lightdifa[4];           // light 0 diffuse [0.8 grey]
extern int wwa, hha;                 // size last passed to the reshape step [0, 0]

// [logo geometry] Tubes of eight facets: for outline point i and facet edge j one vertex.
extern float char_O[24][8][3], normal_O[24][8][3];     // the O ring
extern float char_P[16][8][3], normal_P[16][8][3];     // the small ring of the p, e and n
extern float char_El[49][8][3], normal_El[49][8][3];   // the swoosh arc
extern float char_G[24][8][3], normal_G[24][8][3];     // the G ring
extern float accCOS[8], accSIN[8];                     // cos and sin of the facet angles j * 45 degrees
extern float TRANS[7][3];                              // fly-in offset of each part at progress 1
extern float ROTAXIS[7][3];                            // spin axis of each part
extern float ROT[7];                                   // spin angle of each part at progress 1, degrees

// [wave-mesh scene] The wave-mesh window's scene settings.
extern float zNeard, zFard;         // near and far clipping distance [1, 1000]
extern float aspectd;               // view width / height [1.25]
extern float lightPositiond[4];     // light 0 [(0, 0, 1, 1)]
extern int imagePositionN;          // 1: the image or palette steps on before every wall [0]
extern int ImageNXZ;                // image slot the scene last rendered [0]
extern int xsized, ysized;          // the view's size in pixels [0, 0]
extern int wwdn, hhdn;              // the size the view last passed to myReshapeXdn [0, 0]
