#include "phone/screens/BrainMesh.h"

#include <GLES/gl.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "common/spectral/fft_kernel.h"
#include "phone/core/AppDelegate.h"
#include "phone/core/globals.h"
#include "platform/foundation/log.h"

namespace pulvane {

float positdb[kMeshSide][kMeshSide], positdbB[kMeshSide][kMeshSide], positdbC[kMeshSide][kMeshSide];
float velocdb[kMeshSide][kMeshSide], velocdbB[kMeshSide][kMeshSide], velocdbC[kMeshSide][kMeshSide];
float forcedb[kMeshSide][kMeshSide], forcedbB[kMeshSide][kMeshSide], forcedbC[kMeshSide][kMeshSide];
float texCoordsdb[kMeshSide][kMeshSide][2], texCoordsdbB[kMeshSide][kMeshSide][2],
    texCoordsdbC[kMeshSide][kMeshSide][2];
int griddb = 64;
float dtdb = 0.004f;
int inputImageOutputX = 0;
int ppoint = 0;
float kTeapotScale = 1.0f;

float difmatAXNb[256][4], difambAXNb[256][4];
float difmatAXN0b[256][4], difmatAXN1b[256][4], difmatAXN2b[256][4], difmatAXN3b[256][4], difmatAXN4b[256][4],
    difmatAXN5b[256][4];
float difambAXN0b[256][4], difambAXN1b[256][4], difambAXN2b[256][4], difambAXN3b[256][4], difambAXN4b[256][4],
    difambAXN5b[256][4];
float difmatFAXNb[256][101][4];
float difmatFAX0Nb[256][101][4], difmatFAX1Nb[256][101][4], difmatFAX2Nb[256][101][4], difmatFAX3Nb[256][101][4],
    difmatFAX4Nb[256][101][4], difmatFAX5Nb[256][101][4];

float AudioPeakBuffer[64];
float audioPeakZ = 0;

complexDouble complexDataA[64];
int fftp = 64;
double scalerX = 1.575;
int LOGpowerONed = 0;
int SampleSpeed = 120;
int DCcutONed = 0;
int ACcutONed = 0;
int fftp512Band = 0;

namespace {

Palette* const kMaterialByType[6] = {&difmatAXN0b, &difmatAXN1b, &difmatAXN2b,
                                     &difmatAXN3b, &difmatAXN4b, &difmatAXN5b};
Palette* const kAmbientByType[6] = {&difambAXN0b, &difambAXN1b, &difambAXN2b,
                                    &difambAXN3b, &difambAXN4b, &difambAXN5b};
BrightnessTable* const kBrightnessByType[6] = {&difmatFAX0Nb, &difmatFAX1Nb, &difmatFAX2Nb,
                                               &difmatFAX3Nb, &difmatFAX4Nb, &difmatFAX5Nb};

// The ramps' multipliers as the tables keep them.
constexpr float k36 = 0.027777778f, k57 = 0.01754386f, k65 = 0.015384615f;

struct Rgb {
    float r, g, b;
};

// Palette entry i of type 0..5.
Rgb paletteColor(int type, int i) {
    const float f = static_cast<float>(i);
    auto plus = [](double offset, float product) { return static_cast<float>(offset + product); };
    switch (type) {
        case 0: return {1, 1, 1};
        case 1:
            if (i <= 36) return {0, 0, f * k36};
            if (i <= 93) return {0, (f - 37) * k57, (93 - f) * k57};
            if (i <= 158) return {(f - 94) * k65, (158 - f) * k65, 0};
            if (i <= 210) return {1, (f - 159) * k65, 0};
            return {1, 1, (f - 211) * k57};
        case 2:
            if (i <= 36) return {f * k36, 0, 0};
            if (i <= 93) return {(93 - f) * k57, (f - 37) * k57, 0};
            if (i <= 158) return {0, (158 - f) * k65, (f - 94) * k65};
            if (i <= 210) return {0, (f - 159) * k65, 1};
            return {1, 1, (f - 211) * k57};
        case 3:
            if (i <= 36) return {0.5f, 0, f * k36};
            if (i <= 93) return {0.5f, (f - 37) * k57, (93 - f) * k57};
            if (i <= 158) return {plus(0.5, (f - 94) * 0.0076923077f), (158 - f) * k65, 0};
            if (i <= 225) {
                const float g = (f - 159) * 0.014925373f;
                return {plus(0.9, (255 - f) * 0.0014925373f), g, g};
            }
            return {(255 - f) * 0.03f, 1, 1};
        case 4: {
            const float g = (255 - f) / 256, b = (255 - f) * 0.003515625f;
            if (i <= 224) return {0, g, b};
            if (i <= 242) return {(f - 225) * 0.055555556f, g, b};
            return {1, g, b};
        }
        case 5:
            if (i <= 189) return {1, plus(0.7, (189 - f) * 0.0015873016f), f * 0.0013452915f};
            if (i <= 223) return {1, (255 - f) * 0.010606061f, f * 0.0013452915f};
            return {1, (255 - f) * 0.010606061f, plus(0.3, (f - 224) * 0.012280702f)};
        default: return {0, 0, 0};
    }
}

// The first palette type's own brightness ramp, before the level factor.
Rgb brightnessRamp1(int i) {
    const float f = static_cast<float>(i);
    if (i <= 30) return {0, 0, f / 30};
    if (i <= 65) return {0, (f - 29) / 35, (65 - f) / 35};
    if (i <= 110) return {(f - 64) / 45, (110 - f) / 45, 0};
    if (i <= 165) return {1, (f - 109) / 55, 0};
    if (i <= 210) return {1, 0.5f, (f - 164) / 90};
    if (i <= 251) return {0.5f, 0.5f, (f - 209) / 41};
    return {0.5f, 0.5f, 0.5f};
}

template <class Grid>
void clearGrid(Grid& grid, int g) {
    for (int i = 0; i < g; ++i)
        for (int j = 0; j < g; ++j) grid[i][j] = 0;
}

}  // namespace

// ---- The transform ---------------------------------------------------------------------------

void dofftJon(complexDouble* data, int coh, int channel) {
    (void)channel;  // the phone keeps no offsets per channel
    if (data == nullptr || fftp < 4 || fftp > 64 || (fftp & (fftp - 1)) != 0) return;
    double scratch[64];
    const int n = fftp;
    for (int i = 0; i < n; ++i) scratch[i] = scalerX * data[i].x;
    fftkernel::realTransform(scratch, n / 2);
    if (coh == 0) fftkernel::packedMagnitudes(scratch, scratch, n / 2);
    const bool logScale = LOGpowerONed != 0 && coh == 0;
    for (int i = 0; i < n / 2; ++i) {
        const double v = scratch[2 * i];
        data[i].y = scratch[2 * i + 1];
        data[i].x = logScale ? (v < 0.1 ? 0.0 : 10.0 * (std::log10(v) + 1.0)) : v;
    }
    // The mains and DC cuts stay off on the phone (DCcutONed, ACcutONed 0): no bin is cleared.
}

// ---- Tilt --------------------------------------------------------------------------------------

bool tiltMatrix(const std::array<double, 3>& g, float out[16]) {
    const double n = std::sqrt(g[0] * g[0] + g[1] * g[1] + g[2] * g[2]);
    if (!(n >= 0.1) || !std::isfinite(n)) return false;
    // Held upright (no z component) the second axis has no value: no tilt, as below 0.1.
    if (g[2] == 0) return false;
    const double a[3] = {g[0] / n, g[1] / n, g[2] / n};
    const double q = -g[1] / g[2];
    const double len = std::sqrt(1 + q * q);
    if (!std::isfinite(q) || !std::isfinite(len)) return false;
    const double u[3] = {0, 1 / len, q / len};
    const double w[3] = {u[2] * a[1] - u[1] * a[2], u[0] * a[2] - u[2] * a[0], u[1] * a[0] - u[0] * a[1]};
    const double m[16] = {a[0], a[1], a[2], 0, u[0], u[1], u[2], 0, w[0], w[1], w[2], 0, 0, 0, 0, 1};
    for (int i = 0; i < 16; ++i) out[i] = static_cast<float>(m[i]);
    return true;
}

// ---- The mesh ----------------------------------------------------------------------------------

BrainMesh& BrainMesh::shared() {
    static BrainMesh* mesh = new BrainMesh();
    return *mesh;
}

void BrainMesh::reset() {
    *this = BrainMesh();
    for (auto* grid : {&positdb, &positdbB, &positdbC, &velocdb, &velocdbB, &velocdbC, &forcedb, &forcedbB, &forcedbC})
        std::memset(grid, 0, sizeof(*grid));
    std::memset(texCoordsdb, 0, sizeof texCoordsdb);
    std::memset(texCoordsdbB, 0, sizeof texCoordsdbB);
    std::memset(texCoordsdbC, 0, sizeof texCoordsdbC);
    griddb = 64;
    dtdb = 0.004f;
    inputImageOutputX = 0;
    ppoint = 0;
    kTeapotScale = 1.0f;
    std::memset(difmatAXNb, 0, sizeof difmatAXNb);
    std::memset(difambAXNb, 0, sizeof difambAXNb);
    for (int t = 0; t < 6; ++t) {
        std::memset(kMaterialByType[t], 0, sizeof(Palette));
        std::memset(kAmbientByType[t], 0, sizeof(Palette));
        std::memset(kBrightnessByType[t], 0, sizeof(BrightnessTable));
    }
    std::memset(difmatFAXNb, 0, sizeof difmatFAXNb);
    std::memset(AudioPeakBuffer, 0, sizeof AudioPeakBuffer);
    audioPeakZ = 0;
    std::memset(complexDataA, 0, sizeof complexDataA);
    fftp512Band = 0;
}

void BrainMesh::setupView(PulviView&) {
    // Light and material as the view keeps them; lighting itself stays off, so they do not
    // change the colours drawn.
    glEnable(GL_LIGHT0);
    const GLfloat ambient[] = {0.6f, 0.6f, 0.6f, 1}, white[] = {1, 1, 1, 1};
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, ambient);
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, white);
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, white);
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, 100);
    const GLfloat lightAmbient[] = {0.2f, 0.2f, 0.2f, 1}, lightDiffuse[] = {0, 0.6f, 1, 1},
                  lightPosition[] = {0, 0, 1, 0};
    glLightfv(GL_LIGHT0, GL_AMBIENT, lightAmbient);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, lightDiffuse);
    glLightfv(GL_LIGHT0, GL_POSITION, lightPosition);
    glShadeModel(GL_SMOOTH);
    glEnable(GL_DEPTH_TEST);
    startUp();
}

void BrainMesh::startUp() {
    inputX = inputY = inputZ = 0;
    inputRX = 45;
    inputRY = -65;
    inputRZ = 45;
    inputScale = 0.27f;
    inputUpdateSpeed = 1;
    inputColorMode = 2;
    inputWireFrame = 3;
    inputFFTwindowing = 3;
    inputFFTpoint = 256;
    inputFFT512Band = 0;
    inputOutputGain = 1.0f;
    inputImageOutput = 5;
    inputImageOutputX = 5;
    inputSetBrainChannel = 0;
    inputPortON = 0;
    inputUpdate = 1;
    inputDisplaySize = 1;
    initGLmain2();
}

void BrainMesh::initGLmain2() {
    drawFaceNormsdb = antialiasdb = envMapddb = 0;
    initPosition();
    reInitColorXZNb();
    setdSizedb(1);
    setSpeeddnb(2);
    resetdnb(inputImageOutput);
}

void BrainMesh::initPosition() {
    const int g = griddb;
    for (auto* grid : {&forcedb, &forcedbB, &forcedbC, &velocdb, &velocdbB, &velocdbC, &positdb, &positdbB, &positdbC})
        clearGrid(*grid, g);
}

void BrainMesh::drawView(PulviView&) {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glLoadIdentity();
    glScalef(kTeapotScale, kTeapotScale, kTeapotScale);
    float tilt[16];
    if (accel && tiltMatrix(*accel, tilt)) glMultMatrixf(tilt);
    glRotatef(45, 0, 0, 1);
    glRotatef(-45, 1, 0, 0);
    glRotatef(-15, 0, 1, 0);
    glTranslatef(0.3f, 0, 0);
    glTranslatef(0, 0.2f, 0);
    drawGLmain();
}

void BrainMesh::drawGLmain() {
    inputSetBrainChannel = 0;
    if (inputSetBrainChannel == 0) wavednb(0);
}

void BrainMesh::wavednb(int channel) {
    wavingdb = 1;
    if (static_cast<unsigned>(inputImageOutputX) >= 10) {
        getpositionBrain(channel);
    } else if (wavingdb) {
        getforcedb();
        getvelocditydb();
        getpositdiondb();
    }
}

void BrainMesh::getforcedb() {
    const int g = griddb;
    clearGrid(forcedb, g);
    clearGrid(forcedbB, g);
    clearGrid(forcedbC, g);
    static constexpr int kNeighbours[8][2] = {{0, -1}, {-1, 0}, {0, 1}, {1, 0}, {1, 1}, {-1, -1}, {1, -1}, {-1, 1}};
    for (int i = 2; i < g - 2; ++i) {
        for (int j = 2; j < g - 2; ++j) {
            const float c = positdb[i][j];
            for (int n = 0; n < 8; ++n) {
                const int ni = i + kNeighbours[n][0], nj = j + kNeighbours[n][1];
                float d = c - positdb[ni][nj];
                if (n >= 4) d = static_cast<float>(d / 1.414213562);
                forcedb[i][j] -= d;
                forcedb[ni][nj] += d;
            }
        }
    }
}

void BrainMesh::getvelocditydb() {
    const int g = griddb;
    for (int i = 0; i < g; ++i)
        for (int j = 0; j < g; ++j) {
            velocdb[i][j] += dtdb * forcedb[i][j];
            velocdbB[i][j] += dtdb * forcedbB[i][j];
            velocdbC[i][j] += dtdb * forcedbC[i][j];
        }
}

void BrainMesh::getpositdiondb() {
    const int g = griddb;
    for (int i = 0; i < g; ++i)
        for (int j = 0; j < g; ++j) {
            positdb[i][j] += velocdb[i][j];
            positdbB[i][j] += velocdbB[i][j];
            positdbC[i][j] += velocdbC[i][j];
        }
}

float patternHeight(int mode, int i, int j, int g, float keep) {
    const float A = static_cast<float>(g / 4), H = static_cast<float>(g / 6), P = static_cast<float>(g * 1.5);
    const bool central = g / 3 < i && i < 2 * g / 3 && g / 3 < j && j < 2 * g / 3;
    constexpr double pi = 3.141592653589793;
    switch (std::min(mode, 10)) {
        case 1: return i == g / 2 && j == g / 2 ? P : 0;
        case 2: return g - i - j - 1 == 0 || g - i - j - 1 == 1 ? H : 0;
        case 3: return i == 1 ? A : 0;
        case 4: return central ? 0 : A;
        case 5: return central ? A : 0;
        case 6: return g - i - j <= 2 ? H : 0;
        case 7: return i > (2 * g + g) / 4 && j > (2 * g + g) / 4 ? A : 0;
        case 8: return static_cast<float>((std::sin(pi * i / g) + std::sin(pi * j / g)) * g / 6);
        case 9: return static_cast<float>((std::sin(2 * pi * i / g) + std::sin(2 * pi * j / g)) * g / 6);
        case 10: return keep;
        default: return 0;
    }
}

void BrainMesh::resetdnb(int mode) {
    if (wavingdb) stopdnb();
    if (mode != CURRENT) resetdnModedb = mode;
    platform::NSLog("resetdnModedb=%d", resetdnModedb);
    const int g = griddb;
    for (int i = 0; i < g; ++i)
        for (int j = 0; j < g; ++j) {
            velocdb[i][j] = 0;
            forcedb[i][j] = 0;
            positdb[i][j] = patternHeight(resetdnModedb, i, j, g, positdb[i][j]);
            if (i == 0 || j == 0 || i == g - 1 || j == g - 1) positdb[i][j] = 0;
        }
    godnb();
}

void BrainMesh::setdSizedb(int n) {
    static constexpr int kSizes[4] = {16, 32, 42, 64};
    if (n >= 0 && n <= 3) {
        const int before = griddb;
        griddb = kSizes[n];
        if (griddb < before) resetdnb(resetdnModedb);
    }
    getTexCoordsdb();
}

void BrainMesh::setSpeeddnb(int n) {
    static constexpr float kSteps[3] = {0.001f, 0.004f, 0.008f};
    if (n >= 0 && n <= 2) dtdb = kSteps[n];
}

void BrainMesh::getTexCoordsdb() {
    const int g = griddb;
    const float last = static_cast<float>(g - 1);
    for (int i = 0; i < g; ++i)
        for (int j = 0; j < g; ++j)
            for (auto* grid : {&texCoordsdb, &texCoordsdbB, &texCoordsdbC}) {
                (*grid)[i][j][0] = static_cast<float>(j) / last;
                (*grid)[i][j][1] = static_cast<float>(i) / last;
            }
}

void BrainMesh::getpositionBrain(int channel) {
    (void)channel;
    const int mode = inputImageOutputX;
    // Only modes 10..13 are data; any other mode leaves everything as it is.
    if (mode < 10 || mode > 13) return;
    griddb = 32;
    fftp512Band = 0;
    ++ppoint;
    if (!(ppoint > ppointZ + 1)) return;
    ppointZ = ppoint;
    double v[64];
    switch (mode) {
        case 10:
            for (int k = 0; k < 64; ++k) v[k] = 2.0 * bYb[k];
            break;
        case 11:
            for (int half = 0; half < 64; half += 32) {
                double m = 0.1;
                for (int k = half; k < half + 32; ++k) m = std::max(m, static_cast<double>(bYb[k]));
                for (int k = half; k < half + 32; ++k) v[k] = bYb[k] / m * 50;
            }
            break;
        case 12:
            for (int k = 0; k < 64; ++k) v[k] = bYb[k] == 0 ? 0.0 : 20 * std::log10(10.0 * bYb[k]);
            break;
        default:  // 13: the phone's own sound level spectrum
            for (int k = 0; k < 64; ++k) complexDataA[k] = {10.0 * AudioPeakBuffer[k], 0};
            dofftJon(complexDataA, 0, 0);
            for (int k = 0; k < 32; ++k) {
                const float bin = static_cast<float>(complexDataA[k].x);
                v[k] = std::max(20.0 * bin, 0.0);
                v[32 + k] = v[k];
            }
            break;
    }
    for (int j = 0; j < 32; ++j) {
        for (int i = 0; i < 31; ++i) {
            positdb[i][j] = positdb[i + 1][j];
            positdbB[i][j] = positdbB[i + 1][j];
        }
        positdb[31][j] = static_cast<float>(v[j] * 0.1);
        positdbB[31][j] = static_cast<float>(v[32 + j] * 0.1);
    }
}

void BrainMesh::inputImageOutputN(int mode) {
    inputImageOutput = mode;
    inputImageOutputX = mode;
    resetdnb(mode);
    platform::NSLog("inputImageOutputN=%d", mode);
}

void BrainMesh::godnb() {
    wavingdb = 1;
    platform::NSLog("godnb wavingdb=%d", wavingdb);
}

void BrainMesh::stopdnb() {
    wavingdb = 0;
    platform::NSLog("stopdnb wavingdb=%d", wavingdb);
}

// ---- Palettes ------------------------------------------------------------------------------------

void BrainMesh::resetColorXZNb(int type) {
    if (type >= 0 && type <= 5) {
        for (int i = 0; i < 256; ++i) {
            const Rgb c = paletteColor(type, i);
            difmatAXNb[i][0] = difambAXNb[i][0] = c.r;
            difmatAXNb[i][1] = difambAXNb[i][1] = c.g;
            difmatAXNb[i][2] = difambAXNb[i][2] = c.b;
            difmatAXNb[i][3] = 1;
        }
    }
    resetBColorXNb(type);
}

void BrainMesh::resetBColorXNb(int type) {
    if (type < 0 || type > 5) return;
    for (int i = 0; i < 256; ++i) {
        const Rgb c = type == 0 ? Rgb{1, 1, 1} : type == 1 ? brightnessRamp1(i) : paletteColor(type, i);
        for (int level = 0; level <= 100; ++level) {
            const float f = type == 0 ? 1.0f : static_cast<float>(level) / 50;
            float* e = difmatFAXNb[i][level];
            e[0] = c.r * f;
            e[1] = c.g * f;
            e[2] = c.b * f;
            e[3] = 1;
        }
    }
}

void BrainMesh::reInitColorXZNb() {
    for (int type = 0; type < 6; ++type) {
        resetColorXZNb(type);
        for (int i = 0; i < 256; ++i)
            for (Palette* p : {kMaterialByType[type], kAmbientByType[type]}) {
                (*p)[i][0] = difmatAXNb[i][0];
                (*p)[i][1] = difmatAXNb[i][1];
                (*p)[i][2] = difmatAXNb[i][2];
                (*p)[i][3] = 1;
            }
    }
    reInitBColorXNb();
}

void BrainMesh::reInitBColorXNb() {
    for (int type = 0; type < 6; ++type) {
        resetBColorXNb(type);
        std::memcpy(kBrightnessByType[type], difmatFAXNb, sizeof difmatFAXNb);
    }
}

}  // namespace pulvane
