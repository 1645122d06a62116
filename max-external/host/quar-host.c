/*
 * quar-host: a test host of the external analysis libraries. With the host's globals
 * (host_globals.c) it fills four channels from a synthetic signal (a sine per channel,
 * each with its own phase, so the pairs have coherence) or from raw 32-bit sample files,
 * and per tick runs the calling order the libraries expect: the channel steps in magnitude
 * mode, the raw waves, the steps in coherence mode, one history row per source (older
 * rows moved down first), then the counts, meshes and rankings of every definition row.
 * It writes a text report of the last tick and mesh 0 as a PNG.
 *
 *   quar-host [--ticks N] [--input FILE]... [--report FILE] [--png FILE]
 *
 * Each --input names the raw samples (native 32-bit integers) of the next channel; the
 * other channels stay synthetic.
 */
#define _POSIX_C_SOURCE 200809L

#include <errno.h>
#include <fcntl.h>
#include <math.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include "max-external/include/quarlo.h"
#include "max-external/include/quarmix.h"
#include "png.h"

enum { kChannels = 4, kStep = 12, kPoints = 512, kMaxTicks = 100000 };

static const char kUsage[] = "usage: quar-host [--ticks N] [--input FILE]... [--report FILE] [--png FILE]\n";

/* Synthetic channels: frequency, amplitude and phase of the main sine, and a slower
 * second sine, in sample units. */
static const struct {
    double hz, amplitude, phaseDegrees, slowHz, slowAmplitude;
} kSignals[kChannels] = {
    {10.0, 2000.0, 0.0, 4.0, 600.0},
    {10.0, 1500.0, 30.0, 6.0, 500.0},
    {10.0, 1800.0, 120.0, 20.0, 400.0},
    {22.0, 1200.0, 45.0, 4.0, 700.0},
};

/* What the host shows: one definition row per source, spectra of the four channels and
 * the coherence of pairs 0..3; a source's history and mesh. */
typedef struct {
    const char* name;
    int coherence; /* 0 spectrum source, 1 coherence pair */
    int number;    /* spectrum source 0..7 or pair 0..4 */
    int history;   /* 0..8 */
    int mesh;      /* 0..8 */
} Source;

static const Source kSources[8] = {
    {"CH1", 0, 0, 0, 0},          {"CH2", 0, 1, 1, 1},          {"CH3", 0, 3, 3, 3},
    {"CH4", 0, 4, 4, 4},          {"CH1-CH2", 1, 0, 2, 2},      {"CH3-CH4", 1, 1, 5, 5},
    {"CH3-CH1", 1, 2, 6, 6},      {"CH2-CH4", 1, 3, 7, 7},
};

static double (*historyOf(int h))[QUAR_BANDS] {
    static double (*const histories[9])[QUAR_BANDS] = {complexDataA2, complexDataB2, complexDataC2,
                                                       complexDataD2, complexDataE2, complexDataF2,
                                                       complexDataG2, complexDataH2, complexDataI2};
    return histories[h];
}

/* Brain states of every definition row: frequency windows in Hz and amplitude windows
 * (spectrum magnitudes, or doubled coherence 0..10 for the pairs). */
static void defineStates(void) {
    static const float bandsHz[8][2] = {{1, 4}, {4, 8}, {8, 12}, {12, 16}, {16, 24}, {24, 30}, {30, 45}, {3, 12}};
    for (int row = 0; row < 8; ++row) {
        brainSW* d = &brainSWX[row];
        memset(d, 0, sizeof *d);
        d->TargetBrainCHX = row;
        d->BrainSWCHX = row;
        for (int s = 0; s < 8; ++s) {
            d->FLX[s] = bandsHz[s][0];
            d->FHX[s] = bandsHz[s][1];
            if (row < 4) {
                d->PLX[s] = 40.0f + 15.0f * (float)s;
                d->PHX[s] = 220.0f;
            } else {
                d->PLX[s] = 7.0f + 0.3f * (float)s;
                d->PHX[s] = 10.0f;
            }
        }
    }
}

static int32_t* fill(int channel, int length, const char* file) {
    int32_t* samples = calloc((size_t)length, sizeof *samples);
    if (samples == NULL) return NULL;
    if (file != NULL) {
        /* Only a regular file: the open of a named pipe would wait for a writer. */
        struct stat st;
        errno = 0;
        const int fd =
            stat(file, &st) == 0 && S_ISREG(st.st_mode) ? open(file, O_RDONLY | O_NONBLOCK | O_CLOEXEC) : -1;
        FILE* f = fd >= 0 && fstat(fd, &st) == 0 && S_ISREG(st.st_mode) ? fdopen(fd, "rb") : NULL;
        if (f == NULL) {
            if (fd >= 0) close(fd);
            fprintf(stderr, "quar-host: cannot read %s: %s\n", file,
                    errno != 0 ? strerror(errno) : "not a regular file");
            free(samples);
            return NULL;
        }
        size_t got = fread(samples, sizeof *samples, (size_t)length, f);
        fclose(f);
        (void)got; /* a shorter file leaves zeros after its end */
        return samples;
    }
    const double pi = 3.14159265358979323846;
    for (int n = 0; n < length; ++n) {
        const double t = (double)n / SampleSpeed;
        /* The main sine swells and fades every 8 s, so rows differ and counts fall between 0 and 64. */
        const double swell = 1.0 + 0.6 * sin(2 * pi * 0.125 * t + channel);
        const double v = kSignals[channel].amplitude * swell *
                             sin(2 * pi * kSignals[channel].hz * t + kSignals[channel].phaseDegrees * pi / 180.0) +
                         kSignals[channel].slowAmplitude * sin(2 * pi * kSignals[channel].slowHz * t);
        samples[n] = (int32_t)lrint(v);
    }
    return samples;
}

static void shiftHistory(int h) {
    double (*history)[QUAR_BANDS] = historyOf(h);
    memmove(history[1], history[0], sizeof(double) * QUAR_BANDS * (QUAR_HISTORY_ROWS - 1));
}

static void tick(int position) {
    ploop = position;
    getAndfftA(position, 0);
    getAndfftB(position, 0);
    getAndfftD(position, 0);
    getAndfftE(position, 0);
    getARawwave(position);
    getBRawwave(position);
    getDRawwave(position);
    getERawwave(position);
    for (int s = 0; s < 8; ++s) {
        if (kSources[s].coherence) continue;
        shiftHistory(kSources[s].history);
        for (int band = 0; band < QUAR_BANDS; ++band) putToM512BandComplexData(0, band, kSources[s].number);
    }
    getAndfftA(position, 1);
    getAndfftB(position, 1);
    getAndfftD(position, 1);
    getAndfftE(position, 1);
    for (int s = 0; s < 8; ++s) {
        if (!kSources[s].coherence) continue;
        shiftHistory(kSources[s].history);
        for (int band = 0; band < QUAR_BANDS; ++band) putToM512BandCoherenceData(0, band, band, kSources[s].number);
    }
    for (int row = 0; row < 8; ++row) {
        if (kSources[row].coherence)
            getMcoherenceSW(row, kSources[row].history, kSources[row].mesh);
        else
            getMSW(row, kSources[row].history, kSources[row].mesh);
    }
}

static void report(FILE* out, int ticks) {
    static const peakFFT* const peaks[kChannels] = {peakFFTA, peakFFTB, peakFFTD, peakFFTE};
    static const double* const staged[kChannels] = {complexDataAA, complexDataBB, complexDataDD, complexDataEE};
    static const char* const bandNames[8] = {"eye", "delta", "theta", "alpha", "lowbeta", "midbeta", "highbeta", "ac"};
    fprintf(out, "quar-host report: %d ticks of %d samples, %d points at %d samples/s, ploop %d\n", ticks, kStep,
            fftp, SampleSpeed, ploop);
    for (int c = 0; c < kChannels; ++c) {
        fprintf(out, "%s peaks:", kSources[c].name);
        for (int r = 0; r < 3; ++r) fprintf(out, " %.2f@%.3fHz", peaks[c][r].v, peaks[c][r].f);
        fprintf(out, "\n");
    }
    for (int c = 0; c < kChannels; ++c) {
        const float power = peakFFTband(c, 8.0f, 12.0f, 0);
        const float peakV = peakFFTband(c, 8.0f, 12.0f, 1);
        fprintf(out, "%s alpha 8-12 Hz: power %.3f peak %.3f at %.3f Hz\n", kSources[c].name, power, peakV,
                peakFFTbandF());
    }
    for (int c = 0; c < kChannels; ++c) {
        double samples[kPoints], v[8], total = 0;
        memcpy(samples, staged[c], sizeof samples);
        MultiPowerPercent(samples, kPoints, &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6], &v[7], &total);
        fprintf(out, "%s band shares:", kSources[c].name);
        for (int b = 0; b < 8; ++b) fprintf(out, " %s %.4f", bandNames[b], v[b]);
        fprintf(out, " (total %.3f)\n", total);
    }
    /* Coherence at the 10 Hz bin (42.67 bins at 0.234375 Hz: bins 42 and 43). */
    static double (*const pairs[6])(double, int32_t) = {CoherenceM, CoherenceM2, CoherenceM3,
                                                        CoherenceM4, CoherenceM5, CoherenceM6};
    for (int p = 0; p < 6; ++p)
        fprintf(out, "coherence pair %d: bin 42 %.2f, bin 43 %.2f\n", p, pairs[p](512.0, 42), pairs[p](512.0, 43));
    for (int row = 0; row < 8; ++row) {
        peakSWFFT(*ranking)[3] = kSources[row].coherence ? peakSWcoherenceCount[row] : peakSWfftCount[row];
        for (int s = 0; s < 9; ++s) {
            fprintf(out, "%s BS%d:", kSources[row].name, s);
            for (int r = 0; r < 3; ++r)
                fprintf(out, " {%.0f, %.4f Hz, band %d, row %d, %.3f}", ranking[s][r].v, ranking[s][r].f,
                        ranking[s][r].x, ranking[s][r].y, ranking[s][r].z);
            fprintf(out, "\n");
        }
    }
}

static int saveMesh(const char* path) {
    enum { kScale = 4, kSide = QUAR_BANDS * kScale };
    static uint8_t pixels[kSide * kSide];
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            /* Row 63 at the top; heights up to 64 / 3. */
            const float v = positX[QUAR_BANDS - 1 - y / kScale][x / kScale] / (64.0f / 3.0f);
            pixels[y * kSide + x] = (uint8_t)(v <= 0 ? 0 : v >= 1 ? 255 : (int)(v * 255.0f));
        }
    }
    return writeGreyPng(path, pixels, kSide, kSide);
}

int main(int argc, char** argv) {
    int ticks = 80;
    const char* inputs[kChannels] = {NULL, NULL, NULL, NULL};
    int inputCount = 0;
    const char* reportPath = NULL;
    const char* pngPath = NULL;
    for (int a = 1; a < argc; ++a) {
        if (strcmp(argv[a], "--ticks") == 0 && a + 1 < argc) {
            char* end = NULL;
            errno = 0;
            const long n = strtol(argv[++a], &end, 10);
            if (end == argv[a] || *end != '\0' || errno != 0 || n < 1 || n > kMaxTicks) {
                fprintf(stderr, "quar-host: --ticks takes a whole number from 1 to %d, not \"%s\"\n%s",
                        kMaxTicks, argv[a], kUsage);
                return 2;
            }
            ticks = (int)n;
        } else if (strcmp(argv[a], "--input") == 0 && a + 1 < argc && inputCount < kChannels) {
            inputs[inputCount++] = argv[++a];
        } else if (strcmp(argv[a], "--report") == 0 && a + 1 < argc) {
            reportPath = argv[++a];
        } else if (strcmp(argv[a], "--png") == 0 && a + 1 < argc) {
            pngPath = argv[++a];
        } else {
            fputs(kUsage, stderr);
            return 2;
        }
    }
    const int length = kPoints + ticks * kStep;
    recBufferLength = length;
    int32_t* buffers[kChannels];
    for (int c = 0; c < kChannels; ++c) {
        buffers[c] = fill(c, length, inputs[c]);
        if (buffers[c] == NULL) {
            for (int k = 0; k < c; ++k) free(buffers[k]);
            return 1;
        }
    }
    recBufferP1 = buffers[0];
    recBufferP2 = buffers[1];
    recBufferP3 = buffers[2];
    recBufferP4 = buffers[3];
    openPort = 1;

    fftp = kPoints;
    fftinit(9, 'n');
    defineStates();
    for (int t = 1; t <= ticks; ++t) tick(kPoints + t * kStep);

    int status = 0;
    FILE* out = reportPath != NULL ? fopen(reportPath, "w") : stdout;
    if (out == NULL) {
        fprintf(stderr, "quar-host: cannot write %s\n", reportPath);
        status = 1;
    } else {
        report(out, ticks);
        if (out != stdout && fclose(out) != 0) status = 1;
    }
    if (pngPath != NULL && saveMesh(pngPath) != 0) {
        fprintf(stderr, "quar-host: cannot write %s\n", pngPath);
        status = 1;
    }
    quarDisposeTable(wind);
    quarDisposeTable(sine);
    quarDisposeTable(revs);
    wind = sine = revs = NULL;
    for (int c = 0; c < kChannels; ++c) free(buffers[c]);
    return status;
}
