#include "desktop/scenes/AMnewave.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "desktop/spectrum2d/mesh_kit.h"

AMnewave::AMnewave(int nodes, float timeStep, int pattern)
    : n_(std::clamp(nodes, 3, kMaxNodes)), dt_(timeStep), pattern_(pattern) {
    resetdn(pattern);
    getTexCoordsd();
}

void AMnewave::wavedn() {
    if (!waving_) return;
    getforced();
    getvelocdityd();
    getpositdiond();
}

void AMnewave::godn() {
    waving_ = true;
    editing_ = false;
}

void AMnewave::stopdn() { waving_ = false; }

void AMnewave::getforced() {
    const int n = n_;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) force[i][j] = 0;
    constexpr float kDiagonal = 1.414213562f;
    for (int i = 2; i <= n - 3; ++i)
        for (int j = 2; j <= n - 3; ++j)
            for (int di = -1; di <= 1; ++di)
                for (int dj = -1; dj <= 1; ++dj) {
                    if (di == 0 && dj == 0) continue;
                    float d = posit[i][j] - posit[i + di][j + dj];
                    if (di != 0 && dj != 0) d /= kDiagonal;
                    force[i][j] -= d;
                    force[i + di][j + dj] += d;
                }
}

void AMnewave::getvelocdityd() {
    for (int i = 0; i < n_; ++i)
        for (int j = 0; j < n_; ++j) veloc[i][j] += dt_ * force[i][j];
}

void AMnewave::getpositdiond() {
    for (int i = 0; i < n_; ++i)
        for (int j = 0; j < n_; ++j) posit[i][j] += veloc[i][j];
}

void AMnewave::resetdn(int pattern) {
    if (pattern != 0) pattern_ = pattern;
    if (waving_) stopdn();
    const int n = n_;
    const float pi = std::numbers::pi_v<float>;
    auto square = [n](int i, int j) { return n / 3 < i && i < 2 * n / 3 && n / 3 < j && j < 2 * n / 3; };
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            force[i][j] = veloc[i][j] = 0;
            float h = 0;
            switch (pattern_) {
                case 2: h = i == n / 2 && j == n / 2 ? 1.5f * float(n) : 0; break;
                case 3: h = 0 < n - i - j && n - i - j <= 2 ? float(n / 6) : 0; break;
                case 4: h = i == 1 ? float(n / 4) : 0; break;
                case 5: h = square(i, j) ? 0 : float(n / 4); break;
                case 6: h = square(i, j) ? float(n / 4) : 0; break;
                case 7: h = n - i - j <= 2 ? float(n / 6) : 0; break;
                case 8: h = i > 3 * n / 4 && j > 3 * n / 4 ? float(n / 4) : 0; break;
                case 9:
                    h = (std::sin(pi * float(i) / float(n)) + std::sin(pi * float(j) / float(n))) *
                        float(n / 6);
                    break;
                case 10:
                    h = (std::sin(2 * pi * float(i) / float(n)) + std::sin(2 * pi * float(j) / float(n))) *
                        float(n / 6);
                    break;
                default: break;
            }
            if (i == 0 || j == 0 || i == n - 1 || j == n - 1) h = 0;
            posit[i][j] = h;
        }
}

void AMnewave::setdSized(int index) {
    if (index < 0 || index > 3) return;
    const int previous = n_;
    n_ = kSizes[index];
    if (n_ < previous) resetdn(0);
    getTexCoordsd();
}

void AMnewave::setSpeeddn(int index) {
    if (index >= 0 && index <= 2) dt_ = kTimeSteps[index];
}

void AMnewave::getFaceNormsd() { meshkit::faceNormals(posit, n_, faceNorms, n_); }
void AMnewave::getVertNormsd() { meshkit::vertexNormals(faceNorms, n_, vertNorms, n_); }

void AMnewave::getTexCoordsd() {
    const float last = float(n_ - 1);
    for (int i = 0; i < n_; ++i)
        for (int j = 0; j < n_; ++j) {
            texCoords[i][j][0] = float(j) / last;
            texCoords[i][j][1] = float(i) / last;
        }
}
