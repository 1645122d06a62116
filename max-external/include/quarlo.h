/*
 * Quarlo: the 64-band histories, brain-state counts, band meshes and rankings of the
 * external analysis object, over Quarmix's spectra and coherence. Valid C and C++.
 *
 * Sections:
 *   [types]        brainSW, one brain-state definition row
 *   [globals]      definitions, histories, rankings, meshes (zero at load)
 *   [conversions]  band to hertz, hertz to band
 *   [histories]    spectrum and coherence values of one band into a history row
 *   [counts]       counts, meshes and rankings
 *
 * Thread: the host calls every function on one thread, after the tick's analysis.
 */
#ifndef QUARLO_H
#define QUARLO_H

#include "quarmix.h"

#ifdef __cplusplus
extern "C" {
#endif

/* [types] ------------------------------------------------------------------------ */

/* 82 four-byte words. Element s-1 of each array belongs to brain state s (BS1..BS8); the
 * two ends of a window may come in either order. */
typedef struct brainSW {
    int TargetBrainCHX;
    int BrainSWCHX;
    int BrainSWModeX[8];
    int BrainSWdisplayMode[8];
    float PLX[8]; /* amplitude window */
    float PHX[8];
    float FLX[8]; /* frequency window in Hz */
    float FHX[8];
    float FTLX[8];
    float TLX[8];
    float FTHX[8];
    float THX[8];
} brainSW;

#define QUAR_BANDS 64
#define QUAR_HISTORY_ROWS 128

/* [globals] ---------------------------------------------------------------------- */

extern brainSW brainSWX[8]; /* row r serves the counts of definition row r */
extern brainSW brainSWZ;
/* Histories [row][band] of sources 0..8; the counts read rows 0..63. */
extern double complexDataA2[QUAR_HISTORY_ROWS][QUAR_BANDS], complexDataB2[QUAR_HISTORY_ROWS][QUAR_BANDS],
    complexDataC2[QUAR_HISTORY_ROWS][QUAR_BANDS], complexDataD2[QUAR_HISTORY_ROWS][QUAR_BANDS],
    complexDataE2[QUAR_HISTORY_ROWS][QUAR_BANDS], complexDataF2[QUAR_HISTORY_ROWS][QUAR_BANDS],
    complexDataG2[QUAR_HISTORY_ROWS][QUAR_BANDS], complexDataH2[QUAR_HISTORY_ROWS][QUAR_BANDS],
    complexDataI2[QUAR_HISTORY_ROWS][QUAR_BANDS];
/* [definition row][state: 0 BS0, 1..8 BS1..BS8][rank]: the three best bands, best first. */
extern peakSWFFT peakSWfftCount[8][12][3], peakSWcoherenceCount[8][12][3];
/* Band meshes 0..8, [row][column]; column 63 - k shows band k. */
extern float positX[QUAR_BANDS][QUAR_BANDS], positXB[QUAR_BANDS][QUAR_BANDS], positXC[QUAR_BANDS][QUAR_BANDS],
    positXD[QUAR_BANDS][QUAR_BANDS], positXE[QUAR_BANDS][QUAR_BANDS], positXF[QUAR_BANDS][QUAR_BANDS],
    positXG[QUAR_BANDS][QUAR_BANDS], positXH[QUAR_BANDS][QUAR_BANDS], positXI[QUAR_BANDS][QUAR_BANDS];

/* [conversions] ------------------------------------------------------------------ */

double cov512BandToFq(int i);   /* band (clamped to 0..63) to Hz */
int covFFT512Band(int i);       /* whole Hz (clamped to 0..63) to band */
/* covFFT512BandFtoN (Hz, clamped to 0..60, to band) is declared in quarmix.h. */

/* [histories] -------------------------------------------------------------------- */

/* 0..5: coherence of pair m at bin j (Quarmix's pairs, size 512) / 20; 0 outside. */
double CoherenceX(int j, int m);
/* x of bin j of spectrum source m (0..7: A, B, C, D, E, F, G, H); 0 outside. */
double complexDataX(int j, int m);
/* Band i of source m's spectrum into [j][i] of history m (row and band clamped). */
void putToM512BandComplexData(int j, int i, int m);
/* Band i of pair m's (0..4) coherence into [j][i] of the pair's history (C2, F2, G2, H2, I2). */
void putToM512BandCoherenceData(int j, int ii, int i, int m);

/* [counts] ----------------------------------------------------------------------- */

/* Rows of history m (0..8) in which band i lies inside brain state mSoundSet's windows of
 * definition row brainCH (0..7); 0..64, and 0 for anything out of range. */
int fftMCountFout(int i, int mSoundSet, int brainCH, int m);
int coherenceMFout(int i, int mSoundSet, int brainCH, int m);
/* Counts of every band and state: mesh n (0..8) and row brainCH of the ranking. A row
 * outside 0..7 writes nothing. */
void getMSW(int brainCH, int m, int n);
void getMcoherenceSW(int brainCH, int m, int n);

#ifdef __cplusplus
}
#endif

#endif
