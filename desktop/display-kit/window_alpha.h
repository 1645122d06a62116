#pragma once
// What a display window kind's class-wide controller does with the transparency the display
// preferences send: it keeps the value for the windows of its kind, which apply it when they
// open (and their alpha animations continue from it). Main thread only.

class WindowAlphaKeeper {
  public:
    // traceFormat: a line printed with each new value ("%f" for the value), or null.
    explicit WindowAlphaKeeper(float& alpha, const char* traceFormat = nullptr)
        : alpha_(&alpha), traceFormat_(traceFormat) {}

    void setWindowAlphaValue(float alpha);
    float windowAlphaValue() const { return *alpha_; }

  private:
    float* alpha_;
    const char* traceFormat_;
};
