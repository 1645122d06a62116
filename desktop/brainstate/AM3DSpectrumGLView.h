#pragma once
// The 3D spectrum view. So far the part other subsystems need: the process-wide view
// object that carries the brain-state step entry, the selection fields the step reads
// and the setters of those fields.

class AM3DSpectrumGLView {
  public:
    // The process-wide view object, made on first use and never shown; distinct from the
    // views inside 3D windows. Any thread.
    static AM3DSpectrumGLView& sharedAM3DSpectrumGLView();

    // Brain-state analysis entry: runs one step for source n (0..3 = CH1..CH4, 4..9 =
    // pairs 1-2, 3-4, 1-3, 2-4, 1-4, 2-3) unless a 3D window is open or the transport
    // is paused; any other n does nothing. Callers read the count tables right after.
    // Any thread.
    void waven3DBSQC(int n);
    // Paced entry: one step for this view's own selection under the record-mode
    // pacing rule (a row every `tploop` samples while port 1 is open). Any thread.
    void waven3DBS();

    // Display selection 0..13 of the 3D pop-up; resets the brain-state model. Main thread.
    void setDemoNumber(int n);
    // View buttons 0..11; sets the selection fields without a reset. Main thread.
    void setViewX(int x);
    // First FFT bin of the history columns in normal mode.
    void StartFrequecy(int bin) { StartFrequencyXX = bin; }

    int oneBrainwave = 0;      // one-brain display: one channel pair and its coherence
    int towBrainwave = 0;      // two-brain display: both channel pairs
    int shapeChange = 0;       // selection code of the display
    int StartFrequencyXX = 0;  // FFT bin of the first history column
};
