#pragma once
// AM3DSpectrum, the analysis half: the spectrum-history model of the brain-state
// analysis. For each of its sources it keeps a 64-row history (row 0 newest), mirrors it
// into the mesh the 3D view draws, moves the 3D peak ring and recounts the brain states
// BS0..BS8 into its count tables. What it steps and where its counts go is the model's
// `BrainStateSources`: the EEG model (the shared one) has the ten EEG sources (CH1..CH4
// and the six channel pairs) and writes peakSWfftCount / peakSWcoherenceCount; the sound
// model has the sound inputs L and R and their coherence and writes the sound tables.
//
// Sections: [shared instance and lock] [brain-state step] [peak ring and reset]
//           [counting] [count tables] [64-band folding] [drawing half] [fields]
//
// Threads: every public member of the analysis half may be called from any thread.
// Steps, resets and folds are serialised by one recursive mutex (`mutex()`); readers of
// the meshes and histories on other threads hold it while they copy.
//
// The drawing half (the 3D waterfall scene) is declared here and defined with OpenGL in
// desktop/spectrum3d: main thread only, with the 3D view's context current. A drawing
// pass holds the mutex, so no step moves a mesh while a frame draws it. The drawing half
// calls the analysis half, never the other way round: what a step or a resize needs of
// the meshes (the texture coordinates) is defined in this folder.
#include <algorithm>
#include <array>
#include <cstdint>
#include <mutex>

#include "desktop/brainstate/BrainStateInput.h"
#include "desktop/brainstate/globals.h"
#include "desktop/brainstate/state_counter.h"
#include "platform/gl/solid_batch.h"

struct DisplayArgs3D;

// What one brain-state model steps and counts: its sources (index 0..3 channels, 4..9
// pairs, as the count tables' rows), the analysis they read and the tables they count into.
struct BrainStateSources {
    struct Source {
        bool present;      // an absent source steps and counts nothing
        bool pair;         // a coherence source
        int history;       // history and own mesh index
        int spectrumType;  // spectrum store array of a channel
        int foldCode;      // pair type of a pair
        int ringSlot;      // 3D peak ring slot of a channel (-1: none)
        const char* name;  // beside its surface (null: the EEG source's name)
    };
    Source sources[10];
    // Count keys from the sound table `SoundSWX` as raw counts (else from `brainSWX`,
    // normalised by setTotalCountNormalizeSWX).
    bool soundStates;
    BSCountTable* power;      // rows 0..3
    BSCountTable* coherence;  // rows 4..9
    // The EEG peak ring, time ring and display gains are this model's to clear.
    bool ownsEEGRings;
    int (*fftSize)();   // the coherence divisor
    bool (*bandMode)();  // 64-band folds instead of bins
    // Asks for a fresh analysis of what source s reads, before it steps (null: none).
    void (*request)(BrainStateInput& in, int source);
};
extern const BrainStateSources kEEGBrainStates;
extern const BrainStateSources kSoundBrainStates;

class AM3DSpectrum {
  public:
    static constexpr int kRows = 64;
    static constexpr int kCols = 64;
    using Mesh = float[kRows][kCols];
    // A spectrum history: kRows rows of kCols values, row 0 newest, read and written as
    // h[r][c]. The rows are a ring: a step turns it (the oldest row's storage becomes row 0)
    // instead of moving every row down. `for (auto& row : h)` visits the rows newest first.
    // Zero when value-initialised, as the model's are.
    class History {
      public:
        using Row = double[kCols];
        Row& operator[](int r) { return rows_[stored(r)]; }
        const Row& operator[](int r) const { return rows_[stored(r)]; }
        template <class Owner, class R>
        class Rows {
          public:
            Rows(Owner* h, int r) : h_(h), r_(r) {}
            R& operator*() const { return (*h_)[r_]; }
            Rows& operator++() {
                ++r_;
                return *this;
            }
            bool operator==(const Rows& o) const { return r_ == o.r_; }

          private:
            Owner* h_;
            int r_;
        };
        Rows<History, Row> begin() { return {this, 0}; }
        Rows<History, Row> end() { return {this, kRows}; }
        Rows<const History, const Row> begin() const { return {this, 0}; }
        Rows<const History, const Row> end() const { return {this, kRows}; }
        // Every row one down; the storage of the oldest becomes row 0, its values still in it.
        void turn() { top_ = (top_ + kRows - 1) & (kRows - 1); }
        // The storage (kRows x kCols) and the stored row of row 0.
        const double* data() const { return &rows_[0][0]; }
        int top() const { return top_ & (kRows - 1); }

      private:
        static_assert((kRows & (kRows - 1)) == 0);
        int stored(int r) const { return (top_ + r) & (kRows - 1); }
        Row rows_[kRows];
        int top_;
    };

    explicit AM3DSpectrum(const BrainStateSources& sources = kEEGBrainStates);
    AM3DSpectrum(const AM3DSpectrum&) = delete;
    AM3DSpectrum& operator=(const AM3DSpectrum&) = delete;

    // ---- shared instance and lock ----
    // The EEG model and the sound model, each made on first use and kept for the process.
    static AM3DSpectrum& sharedAM3DSpectrum();
    static AM3DSpectrum& sharedAM3DSpectrumSound();
    const BrainStateSources& sources() const { return sources_; }
    BSCountTable& powerCounts() const { return *sources_.power; }
    BSCountTable& coherenceCounts() const { return *sources_.coherence; }
    // The table of source row 0..9: power rows 0..3, coherence rows 4..9.
    BSCountTable& countsOfRow(int row) const { return row < 4 ? powerCounts() : coherenceCounts(); }
    std::recursive_mutex& mutex() { return mutex_; }
    // Where spectra and coherence come from (nullptr = the shared AMFFT).
    void setInput(BrainStateInput* input);

    // ---- brain-state step ----
    // Draw-pass gate: runs `getposition` only when `FirstOne` is 1 or 3.
    void waven(int oneBrain, int towBrain, int shapeC, int startFrequency, int Coherencehigh);
    // One step: selection codes 2..11 step source shapeC - 2; other codes step the 3D
    // view's multi-surface displays chosen by the two flags.
    void getposition(int oneBrain, int towBrain, int shapeC, int startFrequency, int Coherencehigh);
    // Number of history and mesh columns for size code 0..3 (16, 32, 42, 64); the texture
    // coordinates follow.
    void setSizen(int sizeCode);
    // Texture coordinates (j / (grid - 1), i / (grid - 1)) of points 0..grid-1.
    void getTexCoords();

    // ---- peak ring and reset ----
    // Moves rows 62..0 of `slot` of PeakfftPowerFV one row down and renumbers word 3;
    // a slot outside 0..7 changes nothing.
    void movePeakfftPowerFV(int slot);
    // Clears histories, meshes and the model's count tables; the EEG model also the 3D
    // peak ring, positAX and timeRec, and puts the display gains back to 1.0.
    void initPosition();

    // ---- counting ----
    // Count of `state` (0 = BS0, 1..8) in column `band` of history `history` with the
    // ranges of `brainSWX` row `row`: raw for BS0, normalised for BS1..BS8.
    float fftMCountFout(int band, int state, int row, int history);
    float coherenceMFout(int band, int state, int row, int history);
    // The band share of channel pair `pair` (4..9): the most coherent of the pair's history
    // columns first..last at or below `hi`, in rows counted, as a percentage of the rows
    // counted for BS0 less the switch panel's offset (0 when none are counted). Answers
    // the analysis engine's band-coherence query of mode 0.
    float coherenceBandShare(int pair, int first, int last, float hi);
    // Rows counted for state index 0..7 (BS1..BS8) of `row` by its epoch code.
    int retrunBrainSWCmode(int row, int stateIndex) const;
    static int epochRows(int epochCode);
    static float TotalCountNormalize(int mode, int count, int rows);

    // ---- count tables ----
    // Writes to the fields below (histories, meshes, reliefs) made outside this class's
    // members must be followed by this call: a step brings the counts up to date from the
    // rows entering and leaving a history and leaves unchanged rows of the meshes as
    // they are, which holds only while nothing else changed them.
    void fieldsChanged();
    // Count every state in every band of one source, publish the best bands in the
    // model's power / coherence table and paint relief `mesh` (0..9; other
    // values paint nothing). A row outside 0..3 (resp. 4..9) does nothing.
    void getMSW(int row, int history, int mesh);
    void getMcoherenceSW(int row, int history, int mesh);

    // ---- 64-band folding ----
    double complexDataXB(int bin, int code);
    void putToM512BandComplexData(int row, int band, int code);
    void putToM512BandCoherenceData(int row, int column, int band, int pairType);
    // Coherence of pair type 0..5 at `bin` with divisor 512, divided by 20.
    double coherenceX(int bin, unsigned pairType);

    // ---- drawing half (desktop/spectrum3d) ----
    // Surface of source index s: 0..9 the histories, 10..19 their companion surfaces,
    // 20 and above the flat sheet `posit0`; null below 0.
    const Mesh* surface(int s) const;
    // Face normals of surface s over the cells 0..grid-2 in both directions.
    void getFaceNorms(int s);
    // Vertex normals of points 0..grid-1 from the face normals.
    void getVertNorms();
    // Face-normal segments of surface s: from each triangle's centroid one unit along its
    // face normal (the face normals computed last).
    void getFaceNormSegs(int s);
    // One-time OpenGL set-up of the 3D scene; ends with a flat start surface.
    void mainNewave();
    void gon();
    // Start surface 1: `posit` flat over grid x grid (stopping the mesh first when it runs).
    void resetn(int shape);
    void setOpen3DWaterFallBSX(int n) { Open3DWaterFallBSX = n; }

    // Draw modes 0 wire frame, 1 hidden line, 2 flat, 3 smooth, 4 textured; other modes
    // and sources without a mesh in a mode draw nothing.
    void drawSurface(int drawMode, int s, int textureMode, int towBrain, int shapeC, float PColor,
                     float FColor, int Coherencehigh);
    void drawWireframe(int s);
    void drawHiddenLine(int s);
    void drawFlatShaded(int s);
    void drawSmoothShaded(int s, int textureMode, int towBrain, int shapeC, float PColor, float FColor,
                          int Coherencehigh);
    void drawTextured(int s);
    void drawFaceNormals();

    // One drawing pass: history gate, projection, eye, camera, image or palette, the
    // surfaces of the selection with their elements, the top-view marker spheres, the time
    // stamp and the environment-mapping switch. Returns the image index after the pass.
    int displayUnn(const DisplayArgs3D& a);
    // One surface slot (0..9, 20, 21) with its companion, elements, squares and marks;
    // leaves the matrix as it found it and the material `setBSMaterialX`.
    void drawSQ(int slot, int drawS, int displayUnn, int textureMode, int towBrain, int shapeC, int PColor,
                int FColor, int drawM, int startFrequency, int Coherencehigh);
    // The brain-note canvas's flash requests: state 0..7 of channel index `channel`.
    void setONFlashBSdisplay(int state, int channel);
    void setOffFlashBSdisplay(int state, int channel);

    // Shape 1: a torus of inner radius `size` and outer radius size / 2; else a cube.
    void drawMark(int shape, float size);
    void drawFrequencyLine(int points, int bandMode, int textureMode, int lineMode, float PColor,
                           float FColor, int startFrequency);
    // One flat element of kind `kind` at (XPA, YPA, ZPA).
    void drawSQflat(int kind, int NuA, int textureMode, float XPA, float YPA, float ZPA, float PColor,
                    float FColor, int BrainCH, int startFrequency, int Coherencehigh);
    void drawFrequencyLabel(int points, int bandMode, int textureMode, float PColor, float FColor,
                            int startFrequency);
    // Puts `stamp` into entries 0 and 1 of `timeRec`, moving the older ones up.
    void setupTimeNumber(int stamp);
    // The time of ring entry 8 x index (0..8), absolute and relative to the newest stamp.
    void printTimeRec(float x, float y, int index);
    void printTimeXRec(float x, float y, int index);

    // ---- fields (read by the 3D view under `mutex()`) ----
    Mesh force{}, veloc{};
    std::array<Mesh, 10> meshes{};   // posit, positB .. positJ
    std::array<Mesh, 10> reliefs{};  // positX, positXB .. positXJ
    float vertNorms[kRows][kCols][3]{};
    float faceNorms[2][kRows][kCols][3]{};
    float faceNormSegs[2][2][kRows][kCols][3]{};
    Mesh positText{};
    Mesh posit0{};
    float texCoords[kRows][kCols][2]{};
    std::array<History, 10> histories{};  // complexDataA3 .. complexDataJ3
    int Open3DWaterFallBSX = 0;

    Mesh& posit = meshes[0];
    Mesh& positB = meshes[1];
    Mesh& positC = meshes[2];
    Mesh& positD = meshes[3];
    Mesh& positE = meshes[4];
    Mesh& positF = meshes[5];
    Mesh& positG = meshes[6];
    Mesh& positH = meshes[7];
    Mesh& positI = meshes[8];
    Mesh& positJ = meshes[9];
    Mesh& positX = reliefs[0];
    Mesh& positXB = reliefs[1];
    Mesh& positXC = reliefs[2];
    Mesh& positXD = reliefs[3];
    Mesh& positXE = reliefs[4];
    Mesh& positXF = reliefs[5];
    Mesh& positXG = reliefs[6];
    Mesh& positXH = reliefs[7];
    Mesh& positXI = reliefs[8];
    Mesh& positXJ = reliefs[9];
    History& complexDataA3 = histories[0];
    History& complexDataB3 = histories[1];
    History& complexDataC3 = histories[2];
    History& complexDataD3 = histories[3];
    History& complexDataE3 = histories[4];
    History& complexDataF3 = histories[5];
    History& complexDataG3 = histories[6];
    History& complexDataH3 = histories[7];
    History& complexDataI3 = histories[8];
    History& complexDataJ3 = histories[9];

    // One of the three best bands of a state in the count tables.
    struct Place {
        float value = 0.0f;
        int band = 0;
    };

  private:
    // The arrays of its marks and cubes, kept from frame to frame; touched only by the drawing.
    platform::gl::SolidBatch solids_;
    static constexpr int kCountStates = 9;  // BS0 .. BS8
    // The level and flank of every count 0..64 of each state, for one normalisation and
    // the rows each state counts (BS0 raw).
    struct LevelTable {
        bool valid = false;
        int normalize = 0;
        int rows[kCountStates] = {};
        float level[kCountStates][kRows + 1] = {}, flank[kCountStates][kRows + 1] = {};
        bool matches(int normalize, const bscount::CountKey& key) const;
        void make(int normalize, const bscount::CountKey& key);
        void set(int state, int count, float& toLevel, float& toFlank) const {
            const int n = std::clamp(count, 0, kRows);
            toLevel = level[state][n];
            toFlank = flank[state][n];
        }
    };
    // The counts of one history and the levels taken from them, with the normalisation
    // the levels were taken with; `serial` counts the counts.
    struct CountCache {
        bscount::StateCounter counter;
        int levelsNormalize = -1;
        unsigned long serial = 0;
        LevelTable levels;
        float level[kCountStates][kCols] = {}, flank[kCountStates][kCols] = {};
    };
    // Which count of which history a table row or relief shows (history -1: none known).
    struct LevelSource {
        int history = -1;
        unsigned long serial = 0;
        bool operator==(const LevelSource&) const = default;
    };
    // The three places of each state last published in a count table row.
    struct Places {
        LevelSource source;
        Place place[kCountStates][3] = {};
    };
    // The frequency of each band as the counts publish it, for the settings it was made with.
    struct BandHz {
        bool valid = false;
        int bandMode = 0, fftSize = 0, sampleSpeed = 0;
        float hz[kCols] = {};
        void update();
    };
    static bscount::HistoryView historyView(const History& h) { return {h.data(), kRows, kCols, h.top()}; }
    // The words of a `brainSWX` row a count key is made of (epoch codes, amplitude and
    // frequency limits) and the settings beside them.
    static constexpr int kKeyWords = bsw::FHX + bsw::States - bsw::BrainSWCMode;
    struct KeyInputs {
        uint32_t words[kKeyWords] = {};
        double gain = 0.0;
        int bs0Rows = 0;
        bool bandMode = false;
        int sampleSpeed = 0, fftSize = 0;
        bool operator==(const KeyInputs&) const = default;
    };
    struct KeyMemo {
        bool valid = false;
        KeyInputs inputs;
        bscount::CountKey key;
    };
    static bscount::StateWindow stateWindow(const KeyInputs& in, int state, double width);
    // The key of a count of table row `row` (power or coherence), made from the settings
    // as they are now; the reference stays valid until the next call for the same row.
    const bscount::CountKey& countKey(bool coherence, int row);
    float countOne(bool coherence, int band, int state, int row, int history);
    BrainStateInput& input();
    void stepSource(int source, int mesh, bool pairAsChannelMesh, int startFrequency);
    void countSource(int source, int mesh);
    void moveRing(int slot);
    void buildCounts(bool coherence, int row, int history, int mesh, bool afterStep = false);
    void foldPower(int row, int band, int code);
    void foldCoherence(int row, int band, int pairType);

    int normalizeMode() const;
    std::recursive_mutex mutex_;
    const BrainStateSources& sources_;
    BrainStateInput* input_ = nullptr;
    std::array<CountCache, 10> counts_{};
    std::array<KeyMemo, 20> keyMemo_{};  // power rows 0..9, coherence rows 10..19
    std::array<Places, 20> places_{};    // the same
    BandHz bandHz_;
    // Separator value whose floor and separator rows each relief holds (-1: unknown), and
    // how many columns of posit0 hold the base level.
    std::array<float, 10> reliefFrame_ = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    int posit0Columns_ = 0;
    std::array<LevelSource, 10> reliefSource_{};  // the strips each relief shows
    // What each mesh shows when a step drew it whole from a history (scale 0: rows that
    // move by themselves; history -1: unknown), and after which step of that history.
    // A mesh may move its rows instead of being redrawn only when its history has not
    // stepped since: another selection may step the same history into another mesh.
    struct MeshSource {
        int history = -1;
        float scale = 0.0f;
        int columns = 0;
        unsigned long steps = 0;
        bool operator==(const MeshSource&) const = default;
    };
    std::array<MeshSource, 10> meshSource_{};
    std::array<unsigned long, 10> historySteps_{};
    void forgetDerivedState();
};

// Coherence of a bin of a pair type on the shared model's input (any thread).
double CoherenceX(int bin, unsigned pairType);
