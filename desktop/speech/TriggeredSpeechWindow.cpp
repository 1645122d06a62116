#include "desktop/speech/TriggeredSpeechWindow.h"

#include <algorithm>
#include <vector>

#include "desktop/speech/globals.h"
#include "desktop/speech/speech_window_kit.h"
#include "platform/appkit/interface.h"
#include "platform/foundation/log.h"
#include "platform/foundation/notification.h"
#include "platform/foundation/runloop.h"

namespace sp = platform::speech;

// ---- Members -------------------------------------------------------------------------------

namespace {

#define XELO_BS_ROW(n, interface, title)                                                        \
    TriggeredSpeechMember {                                                                     \
        "AMNSSpeechExampleWindowBS" #n, "BS" #n, SpeechFamily::BrainState, n, interface, title, \
            "didchangeStartSpeakingNotificationBS" #n, "BS" #n "MixerSpeechTextStr",            \
            &BSMixerSpeechTextStr[n], nullptr, &popupVoiceBS[n], &startSpeakingBS[n],           \
            &MainMenuSpeechBSwindow[n], AMExampleWindowBSX[n], boundsBSMixer, &MainScreenwidth  \
    }
#define XELO_BS(n) XELO_BS_ROW(n, "MainMenuSpeechBS" #n, "Brain Switch Mixer Speech Synthesizer Window " #n)
#define XELO_EEG(k)                                                                                   \
    TriggeredSpeechMember {                                                                           \
        "AMNSSpeechExampleWindowBS" #k "eeg", "BS" #k "eeg", SpeechFamily::Neurofeedback, k,          \
            "MainMenuSpeechBS" #k "eeg", "EEG neurofeedback Speech Window " #k,                       \
            "didchangeStartSpeakingNotificationEEG" #k, "EEG" #k "SpeechTextStr", nullptr,            \
            &EEGSpeechTextStr[k], &popupVoiceEEG[k], &startSpeakingEEG[k], nullptr, nullptr, nullptr, \
            nullptr                                                                                   \
    }
#define XELO_SOUND_ROW(n, interface, title)                                                                \
    TriggeredSpeechMember {                                                                                \
        "AMNSSpeechExampleWindowBS" #n "sound", "BS" #n "sound", SpeechFamily::Sound, n, interface, title, \
            "didchangeStartSpeakingNotificationBS" #n "sound", "SoundBS" #n "MixerSpeechTextStr",          \
            &SoundBSMixerSpeechTextStr[n], nullptr, &popupVoiceSoundBS[n], &startSpeakingBSsound[n],       \
            &MainMenuSpeechBSsoundwindow[n], AMExampleWindowBSsoundX[n], boundsSoundBSMixer,               \
            &MainSoundScreenwidth                                                                          \
    }
#define XELO_SOUND(n) \
    XELO_SOUND_ROW(n, "MainMenuSpeechBS" #n "sound", "RerizEreri BS Mixer Speech Synthesizer Window " #n)

const TriggeredSpeechMember kMembers[] = {
    XELO_BS_ROW(0, nullptr, nullptr),
    XELO_BS(1),
    XELO_BS(2),
    XELO_BS(3),
    XELO_BS(4),
    XELO_BS(5),
    XELO_BS(6),
    XELO_BS(7),
    XELO_BS(8),
    XELO_EEG(0),
    XELO_EEG(1),
    XELO_EEG(2),
    TriggeredSpeechMember{"AMNSSpeechExampleWindowText", "Text", SpeechFamily::Text, 0, "MainMenuSpeechText",
                          "Text Speech Synthesizer Window", nullptr, nullptr, nullptr, nullptr, nullptr,
                          nullptr, nullptr, nullptr, nullptr, nullptr},
    XELO_SOUND_ROW(0, nullptr, nullptr),
    XELO_SOUND(1),
    XELO_SOUND(2),
    XELO_SOUND(3),
    XELO_SOUND(4),
    XELO_SOUND(5),
    XELO_SOUND(6),
    XELO_SOUND(7),
    XELO_SOUND(8),
};
static_assert(std::size(kMembers) == kTriggeredSpeechMemberCount);

#undef XELO_BS_ROW
#undef XELO_BS
#undef XELO_EEG
#undef XELO_SOUND_ROW
#undef XELO_SOUND

// The brain-switch family's own trace lines: member 7 reports its speak requests and
// ends, member 8 the voice a button speech takes.
bool tracesStops(const TriggeredSpeechMember& m) { return m.family == SpeechFamily::BrainState && m.n == 7; }
bool tracesPopup(const TriggeredSpeechMember& m) { return m.family == SpeechFamily::BrainState && m.n == 8; }

}  // namespace

const TriggeredSpeechMember* triggeredSpeechMembers() { return kMembers; }

const TriggeredSpeechMember* triggeredSpeechMember(std::string_view name) {
    for (const auto& m : kMembers)
        if (m.className == name || (m.interface && name == m.interface)) return &m;
    return nullptr;
}

platform::Rect speechWindowPlacement(const float panel[4], int screenWidth, int n) {
    // Single precision and the truncated panel edge, as the column has always been placed.
    const float px = panel[0], py = panel[1], pw = panel[2], ph = panel[3];
    const float room = static_cast<float>(screenWidth - static_cast<int>(px));
    const float w = static_cast<float>(kSpeechWindowWidth);
    const float x = pw + w > room ? px - w : px + pw;
    const float y = (py + ph) - 100.0f - static_cast<float>(78 * (8 - n));
    return platform::NSMakeRect(x, y, kSpeechWindowWidth, kSpeechWindowHeight);
}

// ---- Life ----------------------------------------------------------------------------------

TriggeredSpeechWindow::~TriggeredSpeechWindow() {
    endObserving();
    if (_speechSynthesizer) _speechSynthesizer->setDelegate(nullptr);
}

void TriggeredSpeechWindow::endObserving() {
    if (!observing_) return;
    platform::NotificationCenter::defaultCenter().removeObserver(this);
    observing_ = false;
}

void TriggeredSpeechWindow::awakeFromNib() {
    _speechSynthesizer = std::make_unique<sp::SpeechSynthesizer>();
    _speechSynthesizer->setDelegate(this);
    if (_characterView) _characterView->setExpression(kCharacterExpressionIdentifierIdle);
    // A flag left raised by a trigger that found no window would keep the state mute.
    if (member_.speakingFlag) *member_.speakingFlag = 0;
    if (member_.trigger) {
        platform::NotificationCenter::defaultCenter().addObserver(
            this, member_.trigger, [this](const platform::Notification&) { didchangeStartSpeaking(); });
        observing_ = true;
    }
    if (placed() && window_) {
        const platform::Rect frame =
            speechWindowPlacement(member_.panelFrame, *member_.screenWidth, member_.n);
        setWframe(frame);
        window_->setFrame(frame);
        showTheWindow(*window_);
    }
    getSpeechVoices();
}

void TriggeredSpeechWindow::getSpeechVoices() {
    if (_voicePop) speech_kit::fillVoicePopup(*_voicePop, kFixedVoiceItems);
}

// ---- Speaking ------------------------------------------------------------------------------

void TriggeredSpeechWindow::useVoiceIndex(int index) {
    const auto voices = sp::SpeechSynthesizer::availableVoices();
    // An index from a document made where more voices were installed names none here.
    if (index >= kFixedVoiceItems && index - kFixedVoiceItems < static_cast<int>(voices.size()))
        _speechSynthesizer->setVoice(voices[static_cast<size_t>(index - kFixedVoiceItems)].identifier);
    else
        _speechSynthesizer->setVoice("");
}

void TriggeredSpeechWindow::traceStopRequest() const {
    if (tracesStops(member_)) platform::logText("stopSpeakingA\n");
}

void TriggeredSpeechWindow::speakTextButtonSelected(platform::Control*) {
    startSpeakingTextViewToURL(std::nullopt);
}

void TriggeredSpeechWindow::savetButtonSelected(platform::Control*) {
    if (_speechSynthesizer->isSpeaking()) {
        _speechSynthesizer->stopSpeaking();
        return;
    }
    if (auto path = speech_kit::askSavePath("Synthesized Speech.aiff")) startSpeakingTextViewToURL(*path);
}

void TriggeredSpeechWindow::startSpeakingTextViewToURL(const std::optional<std::string>& url) {
    if (_speechSynthesizer->isSpeaking()) {
        _speechSynthesizer->stopSpeaking();
        traceStopRequest();
        return;
    }
    const speech_kit::SpokenText spoken = speech_kit::spokenText(*_textToSpeechExampleTextView);
    _orgSelectionRange = spoken.selection;
    _offsetToSpokenText = spoken.offset;
    if (member_.storedText) *member_.storedText = spoken.text;
    const int index = _voicePop ? _voicePop->indexOfSelectedItem() : 0;
    if (index >= kFixedVoiceItems) {
        useVoiceIndex(index);
        if (member_.rememberedVoice) *member_.rememberedVoice = index;
        if (tracesPopup(member_)) platform::logf("popup = %d\n", index);
    } else {
        _speechSynthesizer->setVoice("");
    }
    const bool started = url ? _speechSynthesizer->startSpeakingString(spoken.text, *url)
                             : _speechSynthesizer->startSpeakingString(spoken.text);
    if (started) showSpeaking(url.has_value());
    traceStopRequest();
}

void TriggeredSpeechWindow::didchangeStartSpeaking() { pushTextButton(); }

void TriggeredSpeechWindow::pushTextButton() {
    platform::logText("pushTextButton\n");
    startSpeakingTextViewToURLX(std::nullopt);
}

void TriggeredSpeechWindow::startSpeakingTextViewToURLX(const std::optional<std::string>& url) {
    if (!_speechSynthesizer) return;  // the windowless shared instance
    if (_speechSynthesizer->isSpeaking()) {
        _speechSynthesizer->stopSpeaking();
        traceStopRequest();
        return;
    }
    useVoiceIndex(member_.rememberedVoice ? member_.rememberedVoice->load() : 0);
    const std::string& text = member_.fixedText ? *member_.fixedText : *member_.storedText;
    const bool started = url ? _speechSynthesizer->startSpeakingString(text, *url)
                             : _speechSynthesizer->startSpeakingString(text);
    if (started) {
        showSpeaking(url.has_value());
    } else if (member_.speakingFlag) {
        // No end will come to lower it.
        *member_.speakingFlag = 0;
    }
    traceStopRequest();
}

void TriggeredSpeechWindow::showSpeaking(bool intoFile) {
    if (intoFile) {
        _textToSpeechExampleSpeakButton->setEnabled(false);
        _saveButton->setTitle("Stop Saving");
    } else {
        _textToSpeechExampleSpeakButton->setTitle("Stop Speaking");
        _saveButton->setEnabled(false);
    }
    if (_voicePop) _voicePop->setEnabled(false);
}

// ---- Synthesizer callbacks -----------------------------------------------------------------

void TriggeredSpeechWindow::willSpeakWord(sp::SpeechSynthesizer&, sp::CharacterRange range,
                                          const std::string&) {
    // The view clamps a range past its text: the trigger speaks the stored text, which
    // need not be what the view shows.
    speech_kit::highlightWord(*_textToSpeechExampleTextView, _offsetToSpokenText, range);
}

void TriggeredSpeechWindow::willSpeakPhoneme(sp::SpeechSynthesizer&, int16_t opcode) {
    if (_characterView) _characterView->setExpressionForPhoneme(opcode);
}

void TriggeredSpeechWindow::didFinishSpeaking(sp::SpeechSynthesizer&, bool) {
    _textToSpeechExampleTextView->setSelectedRange(_orgSelectionRange);
    _textToSpeechExampleSpeakButton->setTitle("Start Speaking");
    _textToSpeechExampleSpeakButton->setEnabled(true);
    _saveButton->setTitle("Save As File...");
    _saveButton->setEnabled(true);
    if (_voicePop) _voicePop->setEnabled(true);
    if (member_.speakingFlag) *member_.speakingFlag = 0;
    if (tracesStops(member_)) platform::logText("stopSpeakingB\n");
}

// ---- Window --------------------------------------------------------------------------------

void TriggeredSpeechWindow::recordFrame() {
    if (window_) boundsBSSpeech_ = window_->frame();
}

void TriggeredSpeechWindow::windowDidMove() { recordFrame(); }
void TriggeredSpeechWindow::windowDidResize() { recordFrame(); }

void TriggeredSpeechWindow::windowWillClose() {
    recordFrame();
    if (member_.openFlag) *member_.openFlag = 0;
    // Nothing reaches a closed member: no trigger, no synthesizer callback. Its speech
    // ends with it, and its flag with the speech.
    endObserving();
    if (_speechSynthesizer) {
        _speechSynthesizer->setDelegate(nullptr);
        _speechSynthesizer->stopSpeaking();
    }
    if (member_.speakingFlag) *member_.speakingFlag = 0;
    if (placed()) platform::logText("windowWillClose\n");
}

void TriggeredSpeechWindow::showTheWindow(platform::Window& window) {
    if (!window.isVisible()) window.setFrame(window.frame());
    window.makeKeyAndOrderFront();
}

void TriggeredSpeechWindow::setWframe(platform::Rect frame) {
    if (!member_.frameRecord) return;
    member_.frameRecord[0] = static_cast<float>(frame.origin.x);
    member_.frameRecord[1] = static_cast<float>(frame.origin.y);
    member_.frameRecord[2] = static_cast<float>(frame.size.width);
    member_.frameRecord[3] = static_cast<float>(frame.size.height);
}

void TriggeredSpeechWindow::BSMixerWindowX(platform::Control*) { closeXWindow(); }
void TriggeredSpeechWindow::closeXWindow() {
    if (window_) closeTheWindow(*window_);
}
void TriggeredSpeechWindow::closeTheWindow(platform::Window& window) { window.close(); }

// ---- Open windows and shared instances -----------------------------------------------------

namespace {

std::vector<std::unique_ptr<TriggeredSpeechWindow>>& openWindows() {
    static std::vector<std::unique_ptr<TriggeredSpeechWindow>> windows;
    return windows;
}

}  // namespace

size_t openTriggeredSpeechWindowCount() { return openWindows().size(); }

TriggeredSpeechWindow* triggeredSpeechWindow(size_t index) {
    return index < openWindows().size() ? openWindows()[index].get() : nullptr;
}

TriggeredSpeechWindow* openTriggeredSpeechWindow(std::string_view className) {
    auto& windows = openWindows();
    for (auto it = windows.rbegin(); it != windows.rend(); ++it)
        if ((*it)->member().className == className) return it->get();
    return nullptr;
}

TriggeredSpeechWindow& sharedTriggeredSpeechWindow(const TriggeredSpeechMember& member) {
    static std::vector<std::unique_ptr<TriggeredSpeechWindow>> shared(kTriggeredSpeechMemberCount);
    auto& slot = shared[static_cast<size_t>(&member - kMembers)];
    if (!slot) slot = std::make_unique<TriggeredSpeechWindow>(member);
    return *slot;
}

namespace {

// The window of one member, as its interface lays it out: the character on the left,
// the text, and the buttons and the voice popup on the right. Kept small: the placed
// families stand eight high in one column.
void buildTriggeredSpeechWindow(const TriggeredSpeechMember& member) {
    using platform::NSMakeRect;
    auto controller = std::make_unique<TriggeredSpeechWindow>(member);
    TriggeredSpeechWindow* c = controller.get();
    const bool placed = member.family == SpeechFamily::BrainState || member.family == SpeechFamily::Sound;
    const double height = placed ? kSpeechWindowHeight : 150;
    auto window = std::make_unique<platform::Window>(NSMakeRect(0, 0, kSpeechWindowWidth, height),
                                                     platform::NSStandardWindowMask, member.title);
    platform::View& v = window->contentView();
    const double top = v.frame().size.height;
    const double side = std::min(top - 6, 120.0);
    c->_characterView = v.add<SpeakingCharacterView>(NSMakeRect(4, top - side - 3, side, side),
                                                     speakingCharacterProfile(member.suffix));
    c->_characterView->setIdentifier("character");
    c->_characterView->setShrinksToFit(true);
    const double textX = side + 10, right = kSpeechWindowWidth - 4;
    const double controlsX = right - 190;
    // The view starts with what a trigger would speak, so the user sees it.
    const std::string* spoken = member.fixedText ? member.fixedText : member.storedText;
    c->_textToSpeechExampleTextView = v.add<platform::TextView>(
        NSMakeRect(textX, 3, controlsX - textX - 6, top - 6), spoken ? *spoken : std::string());
    c->_textToSpeechExampleTextView->setIdentifier("text");
    c->_textToSpeechExampleSpeakButton =
        v.add<platform::Button>(NSMakeRect(controlsX, top - 26, 94, 22), "Start Speaking");
    c->_textToSpeechExampleSpeakButton->setIdentifier("speak");
    c->_textToSpeechExampleSpeakButton->setAction(c, &TriggeredSpeechWindow::speakTextButtonSelected);
    c->_saveButton = v.add<platform::Button>(NSMakeRect(controlsX + 96, top - 26, 94, 22), "Save As File...");
    c->_saveButton->setIdentifier("save");
    c->_saveButton->setAction(c, &TriggeredSpeechWindow::savetButtonSelected);
    c->_voicePop = v.add<platform::PopUpButton>(NSMakeRect(controlsX, top - 50, 190, 22));
    c->_voicePop->setIdentifier("voice");
    c->_voicePop->addItemWithTitle("Default Voice");
    c->_voicePop->menu().addSeparator();
    c->setWindow(std::move(window));
    platform::Window& w = *c->window();
    if (placed) {
        w.didMove = [c](platform::Window&) { c->windowDidMove(); };
        w.didResize = [c](platform::Window&) { c->windowDidResize(); };
    }
    w.willClose = [c](platform::Window&) {
        c->windowWillClose();
        platform::releaseClosed(openWindows(), c);
    };
    c->awakeFromNib();
    if (!placed) {
        // These keep the frame of their interface: shown where it puts them, each one
        // more a step down and to the right of those already open.
        size_t others = 0;
        for (const auto& open : openWindows()) others += open->window() && !open->member().panelFrame;
        w.center();
        const double step = 24.0 * static_cast<double>(others % 8);
        w.setFrameOrigin({w.frame().origin.x + step, w.frame().origin.y - step});
        w.makeKeyAndOrderFront();
    }
    openWindows().push_back(std::move(controller));
}

}  // namespace

void registerTriggeredSpeechInterfaces() {
    for (const auto& member : kMembers)
        if (member.interface)
            platform::InterfaceRegistry::shared().add(member.interface,
                                                      [&member] { buildTriggeredSpeechWindow(member); });
}
