#pragma once
// What the 2D and the 3D waterfall scenes draw alike around a surface: level frames,
// time cubes, frequency rulers with their spacing rule and the level colour. The two
// scenes differ in the history length along x, their colour and material kits, their
// colour settings and the state the spacing rule carries; one profile row each says how.
// Main thread, with the drawing view's context current.
#include <cstddef>

namespace platform::gl {
class SolidBatch;
}

namespace scenekit {

enum class Scene : int { Waterfall2D = 0, Waterfall3D = 1, Count };

struct Profile {
    int rows;                              // history rows along x
    void (*ramp)(int entry, int palette);  // palette colour
    void (*blend)(int entry, int level, int palette);
    void (*material)(int preset);
    const float* colorOffset;
    const float* colorGain;
    const int* surfaceMaterial;  // the material every element hands back
    const int* selection;        // the window's source selection (spacing of the pair layouts)
    const int* viewWidth;        // the view's width in pixels
    float* rulerLast;            // y of the last ruler cube drawn
    float* spacing;              // smallest spacing of the ruler cubes and labels
    int (*edge)();               // y of the far frequency edge: the frames, cubes and rulers end there
    int (*sampleRate)();         // samples per second the ruler marks are placed by
};
const Profile& profile(Scene scene);

// One band label of a frequency axis: its number (none when null) with its rise, its name
// with its shift, and the name's rise in 64-band and in normal mode.
struct BandLabel {
    const char* number;
    float numberDy;
    const char* name;
    float nameDx, bandDy, normalDy;
};
// The axis numbers past the bands, kinds 50..66 of both scenes' label routines.
inline constexpr const char* kHighFrequencyNumbers[17] = {"60",  "120", "180", "240", "300", "360",
                                                          "420", "480", "540", "600", "660", "720",
                                                          "780", "840", "900", "960", "90"};

// The scenes' common OpenGL set-up: depth test (less or equal), black clear colour,
// polygon offset 1/1, culling, nicest hints, colour material on the front diffuse, light 0
// at `light` and switched on.
void sceneGLSetUp(const float* light);
// One glyph per character of a bitmap font at raster position (x, y). While a LabelSheet
// is open, a text whose box on the screen would cover one already drawn on the sheet is
// left out.
void bitmapText(void* font, float x, float y, const char* text);

// One drawing of a view (from its clear to its last label): its labels print over none of
// its other labels, the first drawn kept. Boxes are kept in window pixels, so the two eyes
// of a stereo pair, side by side, share one sheet. One sheet at a time on a thread.
class LabelSheet {
  public:
    LabelSheet();
    ~LabelSheet();
    LabelSheet(const LabelSheet&) = delete;
    LabelSheet& operator=(const LabelSheet&) = delete;
    // How many labels the sheet left out so far.
    int leftOut() const { return leftOut_; }

  private:
    friend void bitmapText(void* font, float x, float y, const char* text);
    int leftOut_ = 0;
};

// A cube at (x, y, 0) of the current frame.
void cubeAt(float x, float y, double edge);
// The cubes of the functions below go as one draw through `solids` where it is given (the
// drawing model's batch), else one by one.
// The edge of the EEG scenes' meshes (64 whatever their column count) and their rate.
int edge64();
int eegSampleRate();
// Level colour: `k` ramp steps per unit of height above the colour offset.
void levelColor(const Profile& p, float height, double k, int palette);
// A level frame: two strips along the history rows (the outer pair in material 8 when
// `wide`) and its corner cubes.
void levelFrame(const Profile& p, float strip, double edge, bool wide, float height, int palette,
                platform::gl::SolidBatch* solids = nullptr);
// A cube every 8 rows along both edges of the history.
void timeCubes(const Profile& p, double edge, platform::gl::SolidBatch* solids = nullptr);
// One ruler cube at (0, y, 0) under the spacing rule (always when big is 1).
void rulerCube(const Profile& p, int y, int big, int textureMode, float pColor, float fColor,
               platform::gl::SolidBatch* solids = nullptr);
// The frequency ruler: a strip along the columns and its cubes.
void frequencyRuler(const Profile& p, int points, int bandMode, int textureMode, int lineMode, float PColor,
                    float FColor, int startFrequency, platform::gl::SolidBatch* solids = nullptr);

}  // namespace scenekit
