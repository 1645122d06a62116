#pragma once
// The recorded-data text export (DataExport): a stretch of the record buffers written as a
// delimited 8-bit text with CR line ends — a header block of recording information, then a
// section per chosen channel or channel pair of raw samples, spectra, coherence spectra or
// band averages. The text is built in ExportBuffer and the export window's save sheet
// writes it to a file in one atomic step.
//
// Sections:
//   [run]      the export run, the header block, the line prefix and the raw sections
//              (data_export.cpp; the field forms in export_fields.h)
//   [spectra]  spectrum, coherence and band-average sections (export_spectra.cpp); they
//              compute with tables and buffers of their own, so the live analysis engine
//              is never touched by an export
//   [window]   the window "MainExportdata": controls, actions and setters (export_window.cpp)
//
// Main thread only.
#include <memory>
#include <string>
#include <string_view>

namespace platform {
class Button;
class Control;
class PopUpButton;
class SavePanel;
class Slider;
class Stepper;
class TextField;
class TextView;
class Window;
class MenuItem;
}  // namespace platform

class DataExport {
  public:
    // The class-wide instance: it has no controls, so its setters change only the settings
    // (the device set-up switches the exported channels through it).
    static DataExport& sharedDataExport();

    DataExport();
    ~DataExport();
    DataExport(const DataExport&) = delete;
    DataExport& operator=(const DataExport&) = delete;

    // [run] ---------------------------------------------------------------------------------
    // One export from the first byte of ExportBuffer; returns the length of its text (0 when
    // the buffer could not be allocated; ExportBuffer stays null then). Arguments unused.
    int WriteFileAX(int unused1, int unused2);
    // Appends the header block.
    void WriteFileComent();
    // Appends an info line: label, three delimiters, value, CR.
    void printSTRandNSstr(std::string_view label, std::string_view value);
    // " %02d:%02d:%02d.%03d" of a sample count at the current rate.
    static std::string getcurrentTimePointTextStr(int count);
    // Appends the line prefix of data line i of n columns with tail count c.
    void ExWrightLineNumber(int unused, int i, int n, int c);
    // Copies count bytes into ExportBuffer from position, dropping those at or past its end;
    // returns the position after the last copied byte.
    static int SaveToBuffer(int position, int count, const char* bytes);
    // Column header and section of a raw export of channel ch (0..3).
    void setLineSampleForSample();
    void setSampling(int ch, int maxRecnN, int NParLineNuN, int WtimeN, int WsTimeN);

    // [spectra] -----------------------------------------------------------------------------
    void setLineSample();   // frequency column header
    void setBrainRhythm();  // band column header
    void setFFTpower(int ch, int maxRecnN, int NParLineNuN, int WtimeN, int WsTimeN);
    void setCoherence(int pair, int maxRecnN, int NParLineNuN, int WtimeN, int WsTimeN);
    void setBrainRhythmPower(int ch, int maxRecnN, int NParLineNuN, int WtimeN, int WsTimeN);
    void setBrainRhythmCoherence(int pair, int maxRecnN, int NParLineNuN, int WtimeN, int WsTimeN);

    // Tests: the end of ExportBuffer moved to `bytes` (0 = its full size).
    static void setExportLimitForTesting(int bytes);

    // [window] ------------------------------------------------------------------------------
    // Outlets (null on the class-wide instance).
    platform::TextView* ExdataView = nullptr;
    platform::TextField* FileNameText = nullptr;
    platform::TextField* displayHereFileName = nullptr;
    platform::TextField* StartTimeText = nullptr;
    platform::TextField* displayHereStartTime = nullptr;
    platform::TextField* EndTimeText = nullptr;
    platform::TextField* displayHereEndTime = nullptr;
    platform::TextField* MAXTimeText = nullptr;
    platform::TextField* displayHereMAXTime = nullptr;
    platform::Stepper* setSetStartTimepicker_ = nullptr;
    platform::Stepper* setSetEndTimepicker_ = nullptr;
    platform::Slider* setStartTimeSlider_ = nullptr;
    platform::Slider* setEndTimeSlider_ = nullptr;
    platform::Button* SetZeroToCurrentTime_ = nullptr;
    platform::Button* setSamplingdataInInteger_ = nullptr;
    platform::Button* setSamplingdataInMicroV_ = nullptr;
    platform::Button* setFrequencyBandpowerInteger_ = nullptr;
    platform::Button* setFrequencyBandpower_ = nullptr;
    platform::Button* setFrequencyBandpowerAverage_ = nullptr;
    platform::Button* setCoherenceBand_ = nullptr;
    platform::Button* setCoherenceBandAverage_ = nullptr;
    platform::PopUpButton* popupNumberColumn = nullptr;
    platform::PopUpButton* popupDeliChar = nullptr;
    platform::TextField* NumberColumnText = nullptr;
    platform::TextField* displayHereNumberColumn = nullptr;
    platform::TextField* DeliCharText = nullptr;
    platform::TextField* displayHereDeliChar = nullptr;
    platform::Button* setShowLineNumber_ = nullptr;
    platform::Button* setShowSamplingNumber_ = nullptr;
    platform::Button* setShowRelativeTime_ = nullptr;
    platform::Button* setShowBufferTime_ = nullptr;
    platform::Button* setCH1_ = nullptr;
    platform::Button* setCH2_ = nullptr;
    platform::Button* setCH3_ = nullptr;
    platform::Button* setCH4_ = nullptr;
    platform::Button* saveButton = nullptr;
    platform::MenuItem* menuItem_New = nullptr;

    // Start, end and title.
    void changeStartTimeSlider(platform::Control* sender);
    void setStartTimeSlider(float position);
    void startStamp(int p);
    void changeEndTimeSlider(platform::Control* sender);
    void setEndTimeSlider(float position);
    void timerStamp(int p, int maxT);
    void setStartTimepicker(platform::Control* sender);
    void setSetStartTimepicker(int seconds);
    void setEndTimepicker(platform::Control* sender);
    void setSetEndTimepicker(int seconds);
    void selectSetZeroToCurrentTime(platform::Control* sender);
    void SetZeroToCurrentTime(int state);
    void sendnameText(platform::Control* sender);
    void sendStartTimeText(platform::Control* sender);
    void sendEndTimeText(platform::Control* sender);

    // Kind switches: one kind on at a time.
    void selectsetSamplingdataInInteger(platform::Control* sender);
    void selectsetSamplingdataInMicroV(platform::Control* sender);
    void selectsetFrequencyBandpowerInteger(platform::Control* sender);
    void selectsetFrequencyBandpower(platform::Control* sender);
    void selectsetFrequencyBandpowerAverage(platform::Control* sender);
    void selectsetCoherenceBand(platform::Control* sender);
    void selectsetCoherenceBandAverage(platform::Control* sender);
    void setSamplingdataInInteger(int v);
    void setSamplingdataInMicroV(int v);
    void setFrequencyBandpowerInteger(int v);
    void setFrequencyBandpower(int v);
    void setFrequencyBandpowerAverage(int v);
    void setCoherenceBand(int v);
    void setCoherenceBandAverage(int v);

    // Line prefix and channel switches.
    void selectsetShowLineNumber(platform::Control* sender);
    void selectsetShowSamplingNumber(platform::Control* sender);
    void selectsetShowRelativeTime(platform::Control* sender);
    void selectsetShowBufferTime(platform::Control* sender);
    void selectsetCH1(platform::Control* sender);
    void selectsetCH2(platform::Control* sender);
    void selectsetCH3(platform::Control* sender);
    void selectsetCH4(platform::Control* sender);
    void setShowLineNumber(int v);
    void setShowSamplingNumber(int v);
    void setShowRelativeTime(int v);
    void setShowBufferTime(int v);
    void setCH1(int v);
    void setCH2(int v);
    void setCH3(int v);
    void setCH4(int v);

    // Columns and delimiter.
    void selectNumberColumn(platform::Control* sender);
    void setNumberColumn(int index);
    void selectDeliChar(platform::Control* sender);
    void setDeliChar(int index);
    void sendNumberColumnText(platform::Control* sender);
    void sendDeliCharText(platform::Control* sender);

    // Display-field accessors (the fields the operations write).
    platform::TextField* textFileNameText() const { return displayHereFileName; }
    platform::TextField* textStartTimeText() const { return displayHereStartTime; }
    platform::TextField* textEndTimeText() const { return displayHereEndTime; }
    platform::TextField* textMAXTimeText() const { return displayHereMAXTime; }
    platform::TextField* textNumberColumnText() const { return displayHereNumberColumn; }
    platform::TextField* textDeliCharText() const { return displayHereDeliChar; }

    // Window and save.
    void awakeFromNib();
    void selectsaveButton(platform::Control* sender);
    void didEndSaveSheet(platform::SavePanel& panel, int returnCode);
    void showTheWindow(platform::Window* window);
    void windowWillClose();

    // The window the interface made (null on the class-wide instance).
    std::unique_ptr<platform::Window> window;

  private:
    struct Spectral;  // the export's own transform tables and buffers
    Spectral& spectral();
    std::unique_ptr<Spectral> spectral_;
};

// Registers the interface "MainExportdata": each load makes a new window and controller,
// which ends with its window. Main thread, at launch; safe to call more than once.
void registerExportWindow();
// Open export windows (tests).
size_t openExportWindowCount();
DataExport* exportWindowController(size_t index);
