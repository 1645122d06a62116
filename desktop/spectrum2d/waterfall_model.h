#pragma once
// The history model the 2D waterfalls are made of: the EEG waterfall (AM2DSpectrum) and
// the sound waterfall (AM2DSpectrumSound) are this model with a profile each. For ten
// sources it keeps a 128-row history (row 0 newest) per bin and, in 64-band mode, per
// band; the height mesh drawn from it (history column i in mesh column used - 1 - i); the
// moves of a peak ring aligned with the rows; the mesh normals.
//
// A profile is a type with static members that says what differs:
//   kCols                       columns of the meshes and per-bin histories
//   columns()                   columns a step updates now (1..kCols)
//   bandMode()                  64-band mode on
//   coherenceDivisor()          divisor of a per-bin coherence query
//   bandHistory(source)         the source's 64-band history
//   selection(s), source(n)     sources of a display selection and how each is read
//   request(in, s)              new analysis asked for before a step of selection s
//   movePeakSlot(slot)          one peak-ring slot moves down a row
//   inputPair(pair)             the input's pair type of a coherence source's pair
//   foldPower(in, type, band)   the band value of a spectrum in 64-band mode
//   newValue(source, i, v, log) the value a spectrum column keeps (scale, published copies)
//   clearShared()               the ring, time stamps and gains a clear resets
// Threads: none of its own; the owner serialises steps and readers.
#include <algorithm>
#include <array>
#include <cstddef>

#include "desktop/analysis/AMFFT.h"
#include "desktop/brainstate/BrainStateInput.h"
#include "desktop/spectrum2d/globals.h"
#include "desktop/spectrum2d/mesh_kit.h"
#include "platform/gl/solid_batch.h"

namespace waterfall2d {

// How one source is read: a spectrum (store array `type`) or a channel pair (pair `type`).
// A profile may answer with a type of its own that has these members.
struct Source {
    bool coherence;
    int type;
    int peakSlot;  // the peak-ring slot that moves with a spectrum's rows, -1 for none
};
// The one or two sources a display selection steps (-1: none).
struct Selection {
    int first = -1, second = -1;
};

// Moves rows size-2..0 of a peak-ring slot one row down (the last row drops) and numbers
// every record with its row; row 0 stays until the analysis writes it anew.
template <class Record, std::size_t Rows>
void movePeakRing(Record (&ring)[Rows][3]) {
    for (int r = static_cast<int>(Rows) - 2; r >= 0; --r)
        for (int p = 0; p < 3; ++p) ring[r + 1][p] = ring[r][p];
    for (int r = 0; r < static_cast<int>(Rows); ++r)
        for (auto& rec : ring[r]) rec.row = r;
}

template <class Profile>
class Model {
  public:
    using ProfileType = Profile;
    static constexpr int kRows = k2DRows;
    static constexpr int kCols = Profile::kCols;
    static constexpr int kSources = 10;
    static_assert(kCols >= k2DColumns);
    using Mesh = float[kRows][kCols];
    using History = double[kRows][kCols];

    Model() = default;
    Model(const Model&) = delete;
    Model& operator=(const Model&) = delete;

    // Where spectra and coherence come from (nullptr = the shared AMFFT).
    void setInput(BrainStateInput* input) { input_ = input; }

    // Height mesh of source 0..9; null for any other index.
    const Mesh* surface(int source) const {
        return source >= 0 && source < kSources ? &meshes[static_cast<std::size_t>(source)] : nullptr;
    }
    // Face normals of surface s (rows 0..126, columns 0..used-2); nothing for another s.
    void getFaceNormsZ(int s) {
        if (const Mesh* h = surface(s)) meshkit::faceNormals(*h, Profile::columns(), faceNormsZ);
    }
    // Vertex normals from the face normals (rows 0..127, columns 0..used-1).
    void getVertNormsZ() { meshkit::vertexNormals(faceNormsZ, Profile::columns(), vertNormsZ); }

    std::array<Mesh, kSources> meshes{};  // positZ .. positJZ
    float vertNormsZ[kRows][kCols][3]{};
    float faceNormsZ[2][kRows][kCols][3]{};
    // The arrays of its marks and cubes, kept from frame to frame; touched only by the drawing.
    platform::gl::SolidBatch solids;
    std::array<History, kSources> histories{};  // complexDataA3B .. complexDataJ3B

    Mesh& positZ = meshes[0];
    Mesh& positBZ = meshes[1];
    Mesh& positCZ = meshes[2];
    Mesh& positDZ = meshes[3];
    Mesh& positEZ = meshes[4];
    Mesh& positFZ = meshes[5];
    Mesh& positGZ = meshes[6];
    Mesh& positHZ = meshes[7];
    Mesh& positIZ = meshes[8];
    Mesh& positJZ = meshes[9];
    History& complexDataA3B = histories[0];
    History& complexDataB3B = histories[1];
    History& complexDataC3B = histories[2];
    History& complexDataD3B = histories[3];
    History& complexDataE3B = histories[4];
    History& complexDataF3B = histories[5];
    History& complexDataG3B = histories[6];
    History& complexDataH3B = histories[7];
    History& complexDataI3B = histories[8];
    History& complexDataJ3B = histories[9];

  protected:
    BrainStateInput& input() { return input_ ? *input_ : defaultBrainStateInput(); }

    // Clears heights and both history families over the columns in use, then what the
    // profile shares (rings, time stamps, gains). Other columns keep their values.
    void clearHistories() {
        const int cols = Profile::columns();
        auto clear = [](auto& table, int n) {
            for (auto& row : table)
                for (int c = 0; c < n; ++c) row[c] = 0;
        };
        for (Mesh& m : meshes) clear(m, cols);
        for (int s = 0; s < kSources; ++s) clear(Profile::bandHistory(s), std::min(cols, k2DColumns));
        for (History& h : histories) clear(h, cols);
        Profile::clearShared();
    }

    // One step of display selection 1..12 (other values change nothing): the requests,
    // the peak slots of the selection's spectra, then each source's rows. Coherence
    // heights are divided (per bin) or multiplied (64-band mode) by the scale the
    // coherence-high flag chooses; the start bin is kept so that the last column stays
    // inside a spectrum.
    void stepSelection(int selection, int startFrequency, int Coherencehigh, int logFlag) {
        if (selection < 1 || selection > 12) return;
        const bool bandMode = Profile::bandMode();
        const float coherenceScale =
            bandMode ? (Coherencehigh == 0 ? 1.0f : 2.0f) : (Coherencehigh == 0 ? 20.0f : 10.0f);
        const int startBin = std::clamp(startFrequency, 0, kRingBins - Profile::columns());
        const auto sel = Profile::selection(selection);
        Profile::request(input(), selection);
        for (int source : {sel.first, sel.second})
            if (source >= 0 && Profile::source(source).peakSlot >= 0)
                Profile::movePeakSlot(Profile::source(source).peakSlot);
        for (int source : {sel.first, sel.second})
            if (source >= 0) stepSource(source, coherenceScale, startBin, logFlag);
    }

  private:
    void stepSource(int source, float coherenceScale, int startBin, int logFlag) {
        const auto& s = Profile::source(source);
        const bool bandMode = Profile::bandMode();
        const int cols = Profile::columns();
        Mesh& m = meshes[static_cast<std::size_t>(source)];
        BrainStateInput& in = input();
        const double divisor = Profile::coherenceDivisor();
        const int pair = s.coherence ? Profile::inputPair(s.type) : -1;
        auto step = [&](auto& h) {
            for (int k = 0; k < cols; ++k) {
                const int mirrored = cols - 1 - k;
                for (int r = kRows - 1; r >= 2; --r) h[r][k] = h[r - 1][k];
                double scale = 1.0;
                if (!bandMode) {
                    double n;
                    if (s.coherence) {
                        const float c = static_cast<float>(in.coherence(pair, divisor, startBin + k));
                        n = static_cast<double>(c / coherenceScale);
                    } else {
                        n = Profile::newValue(source, k, in.magnitude(s.type, startBin + k), logFlag);
                    }
                    h[0][k] = n;
                } else if (s.coherence) {
                    h[0][k] = bands::foldCoherence(in, pair, k);
                    scale = static_cast<double>(coherenceScale);
                } else {
                    h[0][k] = Profile::newValue(source, k, Profile::foldPower(in, s.type, k), logFlag);
                }
                h[1][k] = h[0][k];
                for (int r = 0; r < kRows; ++r) m[r][mirrored] = static_cast<float>(scale * h[r][k]);
            }
        };
        if (bandMode)
            step(Profile::bandHistory(source));
        else
            step(histories[static_cast<std::size_t>(source)]);
    }

    BrainStateInput* input_ = nullptr;
};

}  // namespace waterfall2d
