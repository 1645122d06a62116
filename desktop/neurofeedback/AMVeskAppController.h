#pragma once
// The protocol set-up window "AMVeskSetting": the graph mode (which protocol window the start
// button opens), the protocol, the hemispheres, the custom bands, the coherence target, the
// two-person gain and the mirror graph's options. Every choice goes straight into its
// process-wide setting; the windows it opens read them when they run. Main thread only.
//
// [outlets] [actions] [setters] [window] [accessors]
#include <array>
#include <vector>

namespace platform {
class Button;
class Control;
class Matrix;
class TextField;
class View;
class Window;
}  // namespace platform

class AMVeskAppController {
  public:
    // A controller without a window (nothing in the program asks for it).
    static AMVeskAppController& sharedAMVeskAppController();

    // [outlets] -------------------------------------------------------------------------
    platform::Window* myParentWindow = nullptr;
    platform::Matrix* selectXGraph = nullptr;  // cells tagged 0..4
    platform::Matrix* selectXProtocol = nullptr;
    platform::TextField* selectXProtocolText = nullptr;
    platform::Matrix* selectXHemisphericMode = nullptr;
    platform::TextField* selectXHemisphericModeText = nullptr;
    platform::TextField *displayHereprotocolName = nullptr, *displayHerelowFqNumber = nullptr,
                        *displayHerehighFqNumber = nullptr, *displayHerelowFqNumberR = nullptr,
                        *displayHerehighFqNumberR = nullptr, *displayHerehemispheres = nullptr,
                        *displayHereclientName = nullptr, *displayHeresessionlength = nullptr;
    // The custom edges in the order 1 low, 2 low, 3 low, 1 high, 2 high, 3 high.
    platform::TextField *Costum1LowFField = nullptr, *Costum2LowFField = nullptr, *Costum3LowFField = nullptr,
                        *Costum1HighFField = nullptr, *Costum2HighFField = nullptr,
                        *Costum3HighFField = nullptr;
    platform::TextField *displayHereCostum1LowF = nullptr, *displayHereCostum2LowF = nullptr,
                        *displayHereCostum3LowF = nullptr, *displayHereCostum1HighF = nullptr,
                        *displayHereCostum2HighF = nullptr, *displayHereCostum3HighF = nullptr;
    platform::TextField *coherenceAVField = nullptr, *displayHerecoherenceAV = nullptr;
    platform::TextField *coherenceMinField = nullptr, *displayHerecoherenceMin = nullptr;
    platform::TextField *TwoPersonGainField = nullptr, *displayHereTwoPersonGain = nullptr;
    platform::Button *mirrorMicroV = nullptr, *mirrorPercent = nullptr;
    platform::Button *LinearXMode = nullptr, *LogXMode = nullptr;
    platform::Button *simpleGraphMode = nullptr, *detailedGraphMode = nullptr;

    // The control groups the graph mode shows and hides (captions included), in the rows
    // of the show/hide table.
    enum Group {
        kProtocolGroup,
        kHemisphereGroup,
        kCustomGroup,
        kCoherenceGroup,
        kTwoPersonGroup,
        kMirrorScaleGroup,
        kSpectrumButtonsGroup,
        kGroups
    };
    std::array<std::vector<platform::View*>, kGroups> groups;

    // [actions] -------------------------------------------------------------------------
    void selectGraph(platform::Control* sender);
    void selectProtocol(platform::Control* sender);
    void selectHemisphericMode(platform::Control* sender);
    void sendclientName(platform::Control* sender);
    void sendsessionlength(platform::Control* sender);
    void sendCostum1LowF(platform::Control* sender) { sendCostum(0, sender); }
    void sendCostum2LowF(platform::Control* sender) { sendCostum(1, sender); }
    void sendCostum3LowF(platform::Control* sender) { sendCostum(2, sender); }
    void sendCostum1HighF(platform::Control* sender) { sendCostum(3, sender); }
    void sendCostum2HighF(platform::Control* sender) { sendCostum(4, sender); }
    void sendCostum3HighF(platform::Control* sender) { sendCostum(5, sender); }
    void sendcoherenceAV(platform::Control* sender);
    void sendcoherenceMin(platform::Control* sender);
    void sendTwoPersonGain(platform::Control* sender);
    void onmirrorMicroV(platform::Control* sender);
    void onmirrorPercent(platform::Control* sender);
    void onLinearMode(platform::Control* sender);
    void onLogMode(platform::Control* sender);
    void onsimpleGraphMode(platform::Control* sender);
    void ondetailedGraphMode(platform::Control* sender);
    // Start: closes the set-up window and opens the window of the graph mode.
    void EEGSpectrumX(platform::Control* sender);

    // [setters] -------------------------------------------------------------------------
    void setmirrorMicroV(int state);
    void setmirrorPercent(int state);
    void setLinearMode(int state);
    void setLogMode(int state);
    void setsimpleGraphMode(int state);
    void setdetailedGraphMode(int state);

    // [window] --------------------------------------------------------------------------
    void awakeFromNib();
    void setupEEGSpectrum();
    void showTheWindow(platform::Window* window);
    void closeTheWindow(platform::Window* window);
    void closeXWindow();
    void windowWillClose();
    // Shows and hides the control groups for a graph mode (0..4; others change nothing).
    void showGroupsForGraphMode(int mode);

    // [accessors] The plain accessor answers the display field through the "text" one.
    // Where an input field already carries the plain name, only the "text" accessor exists.
#define XELO_VESK_TEXT(name, outlet) \
    platform::TextField* text##name() const { return outlet; }
#define XELO_VESK_ACCESSOR(name, outlet) \
    XELO_VESK_TEXT(name, outlet)         \
    platform::TextField* name() const { return text##name(); }
    XELO_VESK_ACCESSOR(protocolNameField, displayHereprotocolName)
    XELO_VESK_ACCESSOR(lowFqNumberField, displayHerelowFqNumber)
    XELO_VESK_ACCESSOR(highFqNumberField, displayHerehighFqNumber)
    XELO_VESK_ACCESSOR(lowFqNumberRField, displayHerelowFqNumberR)
    XELO_VESK_ACCESSOR(highFqNumberRField, displayHerehighFqNumberR)
    XELO_VESK_ACCESSOR(hemispheresField, displayHerehemispheres)
    XELO_VESK_ACCESSOR(clientNameField, displayHereclientName)
    XELO_VESK_ACCESSOR(sessionlengthField, displayHeresessionlength)
    XELO_VESK_TEXT(Costum1LowFField, displayHereCostum1LowF)
    XELO_VESK_TEXT(Costum2LowFField, displayHereCostum2LowF)
    XELO_VESK_TEXT(Costum3LowFField, displayHereCostum3LowF)
    XELO_VESK_TEXT(Costum1HighFField, displayHereCostum1HighF)
    XELO_VESK_TEXT(Costum2HighFField, displayHereCostum2HighF)
    XELO_VESK_TEXT(Costum3HighFField, displayHereCostum3HighF)
    XELO_VESK_TEXT(coherenceAVField, displayHerecoherenceAV)
    XELO_VESK_TEXT(coherenceMinField, displayHerecoherenceMin)
    XELO_VESK_TEXT(TwoPersonGainField, displayHereTwoPersonGain)
#undef XELO_VESK_TEXT
#undef XELO_VESK_ACCESSOR

  private:
    void sendCostum(int edge, platform::Control* sender);
    platform::TextField* customDisplay(int edge) const;
};

// Registers the interface "AMVeskSetting" (main thread, once at start-up).
void registerProtocolSetupInterface();
// The set-up windows open now, oldest first (tests).
std::vector<AMVeskAppController*> openProtocolSetups();
