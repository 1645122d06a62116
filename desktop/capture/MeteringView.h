#pragma once
// Level meters: one track per channel with a lit bar for the level, a one-pixel peak line and
// an optional clip light that stays lit until clicked. MeteringView stands its tracks side by
// side with bars rising; HorizontalMeteringView stacks them with bars growing to the right (the
// orientation table in the source). After an update only what changed is painted over the
// picture kept from the drawing before.
//
// Main thread only.
#include <memory>
#include <vector>

#include "platform/appkit/view.h"

namespace platform {
class Canvas2D;
}

double dbamp(double decibels);
double ampdb(double amplitude);

class MeteringView : public platform::View {
  public:
    static constexpr double kTrackPitch = 14;
    static constexpr double kClipLength = 8;

    explicit MeteringView(platform::Rect frame = {}, bool horizontal = false);
    ~MeteringView() override;

    int numChannels() const { return mNumChannels; }
    void setNumChannels(int n);
    double minValue() const { return mMinValue; }
    double maxValue() const { return mMaxValue; }
    double minDB() const { return mMinDB; }
    double maxDB() const { return mMaxDB; }
    void setMinValue(double amplitude);
    void setMaxValue(double amplitude);
    void setMinDB(double decibels);
    void setMaxDB(double decibels);
    bool hasClipIndicator() const { return mHasClip; }
    void setHasClipIndicator(bool flag);
    float pixelForValue(double amplitude, int size) const;
    // Level and peak of track 0, then of track 1, ... in decibels.
    void updateMeters(const float* values);
    void setDirty(bool flag) { drawsMetersOnly = !flag; }
    void setInLiveResize(bool flag) { liveResize_ = flag; }

    float firstTrackOffset() const { return firstTrackOffset_; }
    const std::vector<float>& meterValues() const { return mMeterValues; }
    const std::vector<int>& clipValues() const { return mClipValues; }
    bool drawsOnlyMeters() const { return drawsMetersOnly; }
    // Fills painted by the last drawing (tests: equal updates paint only the clip counting).
    int lastPaints() const { return paints_; }

    bool isOpaque() const { return true; }
    bool drawsContent() const override { return true; }
    bool renderContent(platform::ImageRGBA& out) override;
    void drawRect();
    void mouseDown(const platform::Event& e) override;
    void viewDidMoveToWindow() override;
    void frameChanged() override;

  private:
    struct Orientation;
    const Orientation& orientation() const;
    double along() const;   // L
    double across() const;
    void fullDrawing();
    void partialDrawing();
    // A rectangle given along and across the bar.
    platform::Rect rectAt(double along, double across, double alongLength, double acrossLength) const;
    void fill(double along, double across, double alongLength, double acrossLength, platform::Color c);
    void frameBox(double from, double to, double across);
    void computeOffset();

    bool horizontal_;
    int mNumChannels = 0;
    double mMinDB, mMaxDB, mMinValue = 0, mMaxValue = 1;
    std::vector<float> mMeterValues, mOldMeterValues;
    std::vector<int> mClipValues;
    float firstTrackOffset_ = 0;
    bool drawsMetersOnly = false;
    bool mHasClip = false;
    bool liveResize_ = false;
    int paints_ = 0;
    std::unique_ptr<platform::Canvas2D> canvas_;
};

class HorizontalMeteringView : public MeteringView {
  public:
    explicit HorizontalMeteringView(platform::Rect frame = {}) : MeteringView(frame, true) {}
};
