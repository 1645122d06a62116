/*
 * Quarmix: the channel FFT, cuts, peaks, band measures and pair coherence of the
 * external analysis object, as plain functions over process-wide globals. Valid C and C++.
 *
 * Sections:
 *   [types]     complexDouble, peakFFT, peakSWFFT, table handles
 *   [settings]  the settings and scalars, with the values they hold at load
 *   [arrays]    spectra, rings, peaks and raw-wave data (8192 entries: the largest FFT)
 *   [host]      what the host defines: sample buffers, position, ports, peak ranges
 *   [tables]    window, sine and bit-reversal tables; fftinit
 *   [channel]   staging, transforms, cuts, the channel steps and the raw waves
 *   [bands]     peak, band-power and eight-band queries
 *   [coherence] per-bin coherence of the six channel pairs
 *
 * Thread: the host calls every function on one thread; nothing here locks.
 */
#ifndef QUARMIX_H
#define QUARMIX_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* [types] ----------------------------------------------------------------------- */

/* One bin (real, imaginary, or magnitude and 0) or one sample (value and 0). */
typedef struct complexDouble {
    double x;
    double y;
} complexDouble;

typedef struct peakFFT {
    float v; /* the peak's value */
    float f; /* its frequency in Hz */
} peakFFT;

typedef struct peakSWFFT {
    float v;
    float f;
    int x;
    int y;
    float z;
} peakSWFFT;

/* A table of signed 32-bit entries built by windtbl, sintbl or brevtbl. Opaque: read it
 * with quarTableEntries and quarTableSize, free it with quarDisposeTable. */
typedef struct QuarTable* QuarHandle;

/* The largest FFT, and the length of every fixed array. */
#define QUAR_MAX_POINTS 8192
/* Slots of the averaging and automatic-gain rings. */
#define QUAR_RING_SLOTS 64

/* [settings] --------------------------------------------------------------------- */

extern int fftp;                 /* FFT size in points: 512 at load */
extern int SampleSpeed;          /* samples per second: 120 */
extern int fftp512Band;          /* non-zero: peak bins reported as 64-band numbers: 0 */
extern double scalerX;           /* factor before the channel transform: 1.575 */
extern double scalerY;           /* factor before the band-power transforms: 0.390625 */
extern int DCcutONed;            /* 0 */
extern int setDCNumber;          /* DC cut mode 0..6: 0 */
extern int ACcutONed;            /* 0 */
extern int setACNumber;          /* mains band 0..6: 1 */
extern int LOGpowerONed;         /* 0 */
extern int setGain1Number;       /* gain index of CH1..CH4: 5 each */
extern int setGain2Number;
extern int setGain3Number;
extern int setGain4Number;
extern int calculationSelectX;   /* 0 plain, 1 moving average, 2 automatic gain: 0 */
extern int AverageTime;          /* spectra averaged (above 64 counts as 64): 1 */
extern int AutoGain;             /* peaks averaged for the gain (above 64 counts as 64): 0 */
extern int calculatePeakSelectX; /* 0 none, 1 from the top bin down, 2 from the bottom up: 1 */
extern double CoherenceLevel;    /* coherence gate: 0.05 */
extern int rawwaveWindowing;     /* 0 */
extern int autoGainRawData;      /* 0 */
extern double DCoffsetA, DCoffsetB, DCoffsetD, DCoffsetE;         /* 0 */
extern double ARawwavePP, BRawwavePP, DRawwavePP, ERawwavePP;     /* 0 */
extern float peakFrequencyX;     /* frequency of the last band-peak query: 0 */
extern QuarHandle wind, sine, revs; /* built by fftinit: null at load */
/* Samples in each of the host's buffers. 0 (at load) trusts the host to keep every
 * window inside them; a positive length makes samples outside it read as 0. */
extern int recBufferLength;

/* [arrays] ----------------------------------------------------------------------- */

extern complexDouble complexDataA[QUAR_MAX_POINTS], complexDataB[QUAR_MAX_POINTS],
    complexDataD[QUAR_MAX_POINTS], complexDataE[QUAR_MAX_POINTS];
extern complexDouble complexDataAX[QUAR_MAX_POINTS], complexDataBX[QUAR_MAX_POINTS],
    complexDataDX[QUAR_MAX_POINTS], complexDataEX[QUAR_MAX_POINTS];
extern double complexDataAA[QUAR_MAX_POINTS], complexDataBB[QUAR_MAX_POINTS], complexDataDD[QUAR_MAX_POINTS],
    complexDataEE[QUAR_MAX_POINTS];
extern complexDouble complexData0[QUAR_MAX_POINTS], complexData1[QUAR_MAX_POINTS],
    complexData2[QUAR_MAX_POINTS], complexData3[QUAR_MAX_POINTS];
/* Filled by the host. */
extern complexDouble complexDataC[QUAR_MAX_POINTS], complexDataF[QUAR_MAX_POINTS],
    complexDataG[QUAR_MAX_POINTS], complexDataH[QUAR_MAX_POINTS], complexDataI[QUAR_MAX_POINTS],
    complexDataJ[QUAR_MAX_POINTS];
extern double complexDataAav[QUAR_RING_SLOTS][QUAR_MAX_POINTS], complexDataBav[QUAR_RING_SLOTS][QUAR_MAX_POINTS],
    complexDataDav[QUAR_RING_SLOTS][QUAR_MAX_POINTS], complexDataEav[QUAR_RING_SLOTS][QUAR_MAX_POINTS];
extern int avCount[4];
extern peakFFT peakFFTA[3], peakFFTB[3], peakFFTD[3], peakFFTE[3];
extern double peakFFTAav[QUAR_RING_SLOTS], peakFFTBav[QUAR_RING_SLOTS], peakFFTDav[QUAR_RING_SLOTS],
    peakFFTEav[QUAR_RING_SLOTS];
extern int avPeakCount[4];
extern peakSWFFT PeakfftPower[8][128][3];
extern int datarawA[QUAR_MAX_POINTS], datarawB[QUAR_MAX_POINTS], datarawD[QUAR_MAX_POINTS],
    datarawE[QUAR_MAX_POINTS], datarawF[QUAR_MAX_POINTS];
extern double complexDataPackA[QUAR_MAX_POINTS], complexDataPackB[QUAR_MAX_POINTS];

/* [host] ------------------------------------------------------------------------- */
/* Declared here, defined by the host. */

extern int32_t* recBufferP1; /* samples of CH1..CH4: sample n is element n */
extern int32_t* recBufferP2;
extern int32_t* recBufferP3;
extern int32_t* recBufferP4;
extern int ploop; /* the current sample index */
extern int openPort, openPort2, openPort3, openPort4;
extern int UsePeakModeX[128]; /* peak range mode of CH1..CH4 (entries 0..3) */
extern float LowFX[128];      /* peak range in Hz of CH1..CH4 (mode 1) */
extern float HighFX[128];

/* [tables] ----------------------------------------------------------------------- */

/* n + 2 entries: the window weights (32767 = 1.0), then a normalisation number at entry n
 * and an entry never written (0). Null for an unknown type, n < 1 or no memory. */
QuarHandle windtbl(int n, char typ);
/* 2^step entries: entry a + i = int(32767 sin(pi i / a)), entry i its negative (a = 2^(step-1)). */
QuarHandle sintbl(int step);
/* 2^step entries: k with its step low bits reversed; option non-zero keeps only the
 * higher index of each exchanged pair. */
QuarHandle brevtbl(int step, int option);
const int32_t* quarTableEntries(QuarHandle table); /* null for null */
int quarTableSize(QuarHandle table);               /* entries; 0 for null */
void quarDisposeTable(QuarHandle table);           /* null is fine */

/* Tables for 2^stepin points (at most 8192) with window type b, m, n, r or t, and all ring
 * positions back to 0. Sizes beyond 8192 build no table, an unknown type no window. The
 * host sets fftp itself. */
void fftinit(int stepin, char typ);

/* [channel] ---------------------------------------------------------------------- */

double imulD(int a, int b); /* a * b / 32768 in double precision */
/* The fftp samples ending just before ppoint (0..fftp-1 when ppoint < fftp), windowed and
 * gain-scaled, into the channel's arrays. Nothing without a window table of size fftp. */
void getDataToBuffer(int channel, int32_t ppoint);
void getDataToBufferX(int channel, int32_t ppoint);
/* In place: coh non-zero keeps the complex spectrum, zero the magnitudes; channel 0..3
 * receives bin 0 in its DC offset. Then the DC and mains cuts. */
void dofftJon(complexDouble* data, int coh, int channel);
/* 1-based: data addresses the element before the first. X_k = sum x_j e^{+2 pi i jk/N}. */
void FFTJ(double* data, int points);
void RealFFT(double* data, int n, int coh);
void ACDCfilter(complexDouble* inData, int DCcutONed, int setDCNumber, int ACcutONed, int setACNumber,
                int SampleSpeed, int fftp);
void getAndfftA(int32_t ppoint, int coh);
void getAndfftB(int32_t ppoint, int coh);
void getAndfftD(int32_t ppoint, int coh);
void getAndfftE(int32_t ppoint, int coh);
void getARawwave(int32_t ppoint);
void getBRawwave(int32_t ppoint);
void getDRawwave(int32_t ppoint);
void getERawwave(int32_t ppoint);

/* [bands] ------------------------------------------------------------------------ */

/* On a magnitude spectrum (element 2k = bin k) at SampleSpeed. */
void Peak(double* dataBuffer, int numberOfSamples, double lowFreq, double highFreq, double* peakFrequency,
          double* peakVoltage);
void PowerNumbers(double* dataBuffer, int numberOfSamples, double lowFreq, double highFreq, double* bandPower,
                  double* percentPower, double* totalPower);
void MultiPowerPercentNumbers(double* dataBuffer, int numberOfSamples, double* eyePercent, double* deltaPercent,
                              double* thetaPercent, double* alphaPercent, double* lowbetaPercent,
                              double* midbetaPercent, double* highbetaPercent, double* acPercent,
                              double* totalPower);
void MultiPowerNumbers(double* dataBuffer, int numberOfSamples, double* eyePower, double* deltaPower,
                       double* thetaPower, double* alphaPower, double* lowbetaPower, double* midbetaPower,
                       double* highbetaPower, double* acPower, double* totalPower);
void MultiPowerPeakNumbers(double* dataBuffer, int numberOfSamples, double* eyePeak, double* deltaPeak,
                           double* thetaPeak, double* alphaPeak, double* lowbetaPeak, double* midbetaPeak,
                           double* highbetaPeak, double* acPeak, double* totalPeak);
float peakFFTbandF(void);

/* On sample arrays, whose mean each query removes in place. */
/* Channel 0..3 (refilled at ploop) or 4..9 (complexDataC, F, G, H, I, J); mode 0 band
 * power, 1 band peak; 0 for any other mode or channel. */
float peakFFTband(int channel_value, float lowF_value, float highF_value, int mode_value);
void SpectrumPeak(complexDouble* dataBuffer, int numberOfSamples, double lowFreq, double highFreq,
                  double* peakFrequency, double* peakVoltage);
void Power(complexDouble* dataBuffer, int numberOfSamples, double lowFreq, double highFreq, double* bandPower,
           double* percentPower, double* totalPower);
void MultiPowerPeak(double* dataBuffer, int numberOfSamples, double* eyePeak, double* deltaPeak,
                    double* thetaPeak, double* alphaPeak, double* lowbetaPeak, double* midbetaPeak,
                    double* highbetaPeak, double* acPeak, double* totalPeak);
void MultiPowerPercent(double* dataBuffer, int numberOfSamples, double* eyePercent, double* deltaPercent,
                       double* thetaPercent, double* alphaPercent, double* lowbetaPercent, double* midbetaPercent,
                       double* highbetaPercent, double* acPercent, double* totalPower);
void MultiPower(double* dataBuffer, int numberOfSamples, double* eyePower, double* deltaPower,
                double* thetaPower, double* alphaPower, double* lowbetaPower, double* midbetaPower,
                double* highbetaPower, double* acPower, double* totalPower);
void FFTpackA(double* dataBuffer, int numberOfSamples, double lowFreq, double highFreq);
void FFTpackB(double* dataBuffer, int numberOfSamples, double lowFreq, double highFreq);

/* [coherence] -------------------------------------------------------------------- */

/* 0..100 at bin i (0 outside 0..8191) of the pair's coherence spectra, sizes scaled by fftpD. */
double CoherenceM(double fftpD, int32_t i);  /* CH1 & CH2 */
double CoherenceM2(double fftpD, int32_t i); /* CH3 & CH4 */
double CoherenceM3(double fftpD, int32_t i); /* CH3 & CH1 */
double CoherenceM4(double fftpD, int32_t i); /* CH2 & CH4 */
double CoherenceM5(double fftpD, int32_t i); /* CH3 & CH2 */
double CoherenceM6(double fftpD, int32_t i); /* CH4 & CH1 */

/* Quarlo's, called by the channel steps in the 64-band mode. */
int covFFT512BandFtoN(double hz);

#ifdef __cplusplus
}
#endif

#endif
