// The audio channel: creation, properties and their reports, device lists, and the effect
// chain with its configuration pass (main thread) and its rendering (audio thread).
#include "desktop/capture/SGAudio.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

#include "platform/foundation/log.h"
#include "platform/foundation/notification.h"
#include "platform/foundation/runloop.h"

namespace cap = platform::capture;
namespace au = platform::au;

const char* const SGAudioDeviceListChangedNotification = "SGAudioDeviceListChangedNotification";
const char* const SGAudioOutputStreamFormatChangedNotification = "SGAudioOutputStreamFormatChangedNotification";
const char* const SGAudioRecordDeviceStreamFormatChangedNotification =
    "SGAudioRecordDeviceStreamFormatChangedNotification";
const char* const SGAudioRecordDeviceDiedNotification = "SGAudioRecordDeviceDiedNotification";
const char* const SGAudioRecordDeviceStreamFormatListChangedNotification =
    "SGAudioRecordDeviceStreamFormatListChangedNotification";
const char* const SGAudioRecordDeviceInputSelectionNotification = "SGAudioRecordDeviceInputSelectionNotification";
const char* const SGAudioRecordDeviceInputListChangedNotification = "SGAudioRecordDeviceInputListChangedNotification";
const char* const SGAudioRecordDeviceInUseChangedNotification = "SGAudioRecordDeviceInUseChangedNotification";
const char* const SGAudioRecordDeviceHoggedChangedNotification = "SGAudioRecordDeviceHoggedChangedNotification";
const char* const SGAudioPreviewDeviceStreamFormatChangedNotification =
    "SGAudioPreviewDeviceStreamFormatChangedNotification";
const char* const SGAudioPreviewDeviceDiedNotification = "SGAudioPreviewDeviceDiedNotification";
const char* const SGAudioPreviewDeviceStreamFormatListChangedNotification =
    "SGAudioPreviewDeviceStreamFormatListChangedNotification";
const char* const SGAudioPreviewDeviceOutputSelectionChangedNotification =
    "SGAudioPreviewDeviceOutputSelectionChangedNotification";
const char* const SGAudioPreviewDeviceOutputListChangedNotification =
    "SGAudioPreviewDeviceOutputListChangedNotification";
const char* const SGAudioPreviewDeviceInUseChangedNotification = "SGAudioPreviewDeviceInUseChangedNotification";
const char* const SGAudioPreviewDeviceHoggedChangedNotification = "SGAudioPreviewDeviceHoggedChangedNotification";

namespace {

using platform::fourCharCode;

// Which notification each reported property posts, and whether it asks for the chain to be
// configured again.
struct Report {
    uint32_t propClass, propID;
    const char* const* name;
    bool reconfigure;
};
constexpr uint32_t audo = cap::kQTPropertyClass_SGAudio, audr = cap::kQTPropertyClass_SGAudioRecordDevice,
                   audp = cap::kQTPropertyClass_SGAudioPreviewDevice;
const Report kReports[] = {
    {audo, fourCharCode("#dva"), &SGAudioDeviceListChangedNotification, false},
    {audo, fourCharCode("frmt"), &SGAudioOutputStreamFormatChangedNotification, false},
    {audr, fourCharCode("frmt"), &SGAudioRecordDeviceStreamFormatChangedNotification, true},
    {audr, fourCharCode("aliv"), &SGAudioRecordDeviceDiedNotification, true},
    {audr, fourCharCode("#frm"), &SGAudioRecordDeviceStreamFormatListChangedNotification, false},
    {audr, fourCharCode("inpt"), &SGAudioRecordDeviceInputSelectionNotification, false},
    {audr, fourCharCode("#inp"), &SGAudioRecordDeviceInputListChangedNotification, false},
    {audr, fourCharCode("used"), &SGAudioRecordDeviceInUseChangedNotification, false},
    {audr, fourCharCode("hogg"), &SGAudioRecordDeviceHoggedChangedNotification, false},
    {audp, fourCharCode("frmt"), &SGAudioPreviewDeviceStreamFormatChangedNotification, false},
    {audp, fourCharCode("aliv"), &SGAudioPreviewDeviceDiedNotification, false},
    {audp, fourCharCode("#frm"), &SGAudioPreviewDeviceStreamFormatListChangedNotification, false},
    {audp, fourCharCode("otpt"), &SGAudioPreviewDeviceOutputSelectionChangedNotification, false},
    {audp, fourCharCode("#otp"), &SGAudioPreviewDeviceOutputListChangedNotification, false},
    {audp, fourCharCode("used"), &SGAudioPreviewDeviceInUseChangedNotification, false},
    {audp, fourCharCode("hogg"), &SGAudioPreviewDeviceHoggedChangedNotification, false},
};
static_assert(std::size(kReports) == 16);

// The four bytes of a code as they lie in memory (the order a log of the raw value shows).
std::string memoryOrder(uint32_t code) {
    char bytes[5] = {};
    std::memcpy(bytes, &code, 4);
    for (char& c : bytes)
        if (c && (c < 0x20 || c > 0x7e)) c = '?';
    return std::string(bytes, 4);
}

void sgAudioPropListenerCallback(cap::GrabberChannel*, uint32_t propClass, uint32_t propID, void* context) {
    static_cast<SGAudio*>(context)->notifyOfChangeInPropClass(propClass, propID);
}

cap::ComponentResult myPreMixSGAudioCallback(cap::GrabberChannel*, void* context, uint32_t* flags,
                                             const au::AudioTimeStamp* timeStamp, uint32_t* numberOfFrames,
                                             au::AudioBufferList* buffers, const void* packetDescriptions) {
    return static_cast<SGAudio*>(context)->sgAudioCallbackRender(flags, timeStamp, numberOfFrames, buffers,
                                                                 packetDescriptions);
}

au::OSStatus fxUnitInputProc(void* context, uint32_t* flags, const au::AudioTimeStamp* timeStamp, uint32_t bus,
                             uint32_t frames, au::AudioBufferList* buffers) {
    return static_cast<SGAudio*>(context)->fxUnitRender(flags, timeStamp, bus, frames, buffers);
}

}  // namespace

std::shared_ptr<SGAudio> SGAudio::initWithSeqGrab(SeqGrab* grabber, cap::GrabberChannel* existing) {
    std::shared_ptr<SGAudio> a(new SGAudio);
    if (!a->init(grabber, existing)) return nullptr;
    return a;
}

bool SGAudio::init(SeqGrab* grabber, cap::GrabberChannel* existing) {
    const bool adopted = existing != nullptr;
    if (!initBase(grabber)) return false;
    cap::Grabber& g = *grabber->seqGrabComponent();
    if (adopted) {
        adopt(existing);
    } else if (const long err = g.newChannel(cap::SGAudioMediaType, mChan)) {
        XELO_SG_TRACE("-[SGAudio initWithSeqGrab:]", err);
        mChan = nullptr;
        return false;
    }
    if (const long err = g.setChannelRefCon(mChan, this)) {
        XELO_SG_TRACE("-[SGAudio initWithSeqGrab:]", err);
        return false;
    }
    grabber->addChannel(shared_from_this());
    setUsage(cap::seqGrabRecord | cap::seqGrabPreview);
    std::vector<cap::ComponentPropertyInfo> infos;
    if (getPropertyWithClass(cap::kComponentPropertyClassPropertyInfo, cap::kComponentPropertyInfoList, sizeof infos,
                             &infos) == 0)
        for (const auto& info : infos)
            if (info.propFlags & cap::kComponentPropertyFlagWillNotifyListeners)
                g.addComponentPropertyListener(mChan, info.propClass, info.propID, sgAudioPropListenerCallback, this);
    if (!adopted) {
        au::AudioStreamBasicDescription format;
        if (getPropertyWithClass(audr, cap::kQTSGAudioPropertyID_StreamFormat, sizeof format, &format) == 0) {
            std::vector<int32_t> map(format.mChannelsPerFrame);
            for (uint32_t i = 0; i < format.mChannelsPerFrame; ++i) map[i] = static_cast<int32_t>(i);
            setPropertyWithClass(audr, cap::kQTSGAudioPropertyID_ChannelMap, 4 * map.size(), map.data());
        }
    }
    mDoInitFXUnits.store(true, std::memory_order_release);
    return true;
}

SGAudio::~SGAudio() {
    // The hook goes first (the grabber waits for a running one), then the chain.
    if (mSG && mChan) {
        const cap::SGAudioCallbackStruct none;
        mSG->seqGrabComponent()->setComponentProperty(mChan, audo, cap::kQTSGAudioPropertyID_PreMixCallback,
                                                      sizeof none, &none);
    }
    publish(false);
    traceRenderErrors();
    for (uint32_t i = mFXUnitsCount; i-- > 0;) {
        delete mFXUnits[i];
        mFXUnits[i] = nullptr;
    }
    mFXUnitsCount = 0;
}

std::string SGAudio::summaryString() const {
    cap::AudioDeviceAttributes device;
    getPropertyWithClass(audr, cap::kQTSGAudioPropertyID_DeviceAttributes, sizeof device, &device);
    char address[32];
    std::snprintf(address, sizeof address, "%p", static_cast<const void*>(this));
    return std::string("[") + address + "] SGAudio: " + device.name;
}

std::optional<cap::AudioDeviceList> SGAudio::deviceList() const {
    cap::AudioDeviceList list;
    if (getPropertyWithClass(audo, cap::kQTSGAudioPropertyID_DeviceListWithAttributes, sizeof list, &list))
        return std::nullopt;
    return list;
}

std::optional<cap::AudioDeviceList> SGAudio::previewCapableDeviceList() const {
    auto all = deviceList();
    if (!all) return std::nullopt;
    std::erase_if(*all, [](const cap::AudioDeviceAttributes& d) { return !d.canPreview; });
    return all;
}

std::optional<cap::AudioDeviceList> SGAudio::recordCapableDeviceList() const {
    auto all = deviceList();
    if (!all) return std::nullopt;
    std::erase_if(*all, [](const cap::AudioDeviceAttributes& d) { return !d.canRecord; });
    return all;
}

long SGAudio::setPropertyWithClass(uint32_t propClass, uint32_t propID, size_t size, const void* address) {
    if (layer_) return layer_->set(propClass, propID, size, address);
    if (!mSG) return cap::badSGChannel;
    return mSG->seqGrabComponent()->setComponentProperty(mChan, propClass, propID, size, address);
}

long SGAudio::getPropertyWithClass(uint32_t propClass, uint32_t propID, size_t size, void* address,
                                   size_t* sizeUsed) const {
    if (layer_) return layer_->get(propClass, propID, size, address, sizeUsed);
    if (!mSG) return cap::badSGChannel;
    return mSG->seqGrabComponent()->getComponentProperty(mChan, propClass, propID, size, address, sizeUsed);
}

long SGAudio::getPropertyInfoWithClass(uint32_t propClass, uint32_t propID, uint32_t* type, size_t* size,
                                       uint32_t* flags) const {
    if (layer_) return layer_->info(propClass, propID, type, size, flags);
    if (!mSG) return cap::badSGChannel;
    return mSG->seqGrabComponent()->getComponentPropertyInfo(mChan, propClass, propID, type, size, flags);
}

std::function<void(SGAudio&)>& SGAudio::settingsPanel() {
    static std::function<void(SGAudio&)> panel;
    return panel;
}

long SGAudio::showSettingsDialog() {
    if (settingsPanel()) settingsPanel()(*this);
    return 0;
}

void SGAudio::notifyOfChangeInPropClass(uint32_t propClass, uint32_t propID) {
    for (const auto& r : kReports) {
        if (r.propClass != propClass || r.propID != propID) continue;
        if (r.reconfigure) scheduleConfiguration();
        platform::NotificationCenter::defaultCenter().post(*r.name, this);
        return;
    }
    if (propClass == audo)
        platform::NSLog("Unknown SGAudio property (%.4s)", memoryOrder(propID).c_str());
    else if (propClass == audr)
        platform::NSLog("Unknown SGAudioRecordDevice property (%.4s)", memoryOrder(propID).c_str());
    else if (propClass == audp)
        platform::NSLog("Unknown SGAudioPreviewDevice property (%.4s)", memoryOrder(propID).c_str());
    else
        platform::NSLog("[SGAudio] Unknown property class (%.4s), id (%.4s)", memoryOrder(propClass).c_str(),
                        memoryOrder(propID).c_str());
}

// ---- The effect chain (main thread) ---------------------------------------------------------

void SGAudio::publish(bool withUnits) {
    Chain& next = chains_[nextChain_];
    nextChain_ ^= 1;
    next.count = withUnits ? mFXUnitsCount : 0;
    for (uint32_t i = 0; i < kMaxFXUnits; ++i) next.units[i] = i < next.count ? mFXUnits[i] : nullptr;
    active_.store(&next, std::memory_order_seq_cst);
    // A callback that took the chain before the store ends before the old chain is let go;
    // one that starts after it takes the new one.
    for (int i = 0; i < 2000 && inCallback_.load(std::memory_order_seq_cst); ++i)
        std::this_thread::sleep_for(std::chrono::microseconds(100));
}

void SGAudio::traceRenderErrors() {
    const int errors = renderErrors_.load(std::memory_order_relaxed);
    if (errors != tracedErrors_) {
        XELO_SG_TRACE("-[SGAudio sgAudioCallbackRender:]", lastRenderError_.load(std::memory_order_relaxed));
        tracedErrors_ = errors;
    }
}

SGAudio::AudioUnit* SGAudio::insertAUFXUnit(const au::ComponentDescription* description) {
    if (!description || mFXUnitsCount >= kMaxFXUnits || description->componentType != au::kAudioUnitType_Effect)
        return nullptr;
    std::unique_ptr<AudioUnit> unit = AudioUnit::open(*description);
    if (!unit) return nullptr;
    const cap::SGAudioCallbackStruct hook{myPreMixSGAudioCallback, this};
    setPropertyWithClass(audo, cap::kQTSGAudioPropertyID_PreMixCallback, sizeof hook, &hook);
    AudioUnit* u = unit.release();
    mFXUnits[mFXUnitsCount++] = u;
    scheduleConfiguration();
    return u;
}

void SGAudio::scheduleConfiguration() {
    mDoInitFXUnits.store(true, std::memory_order_release);
    // The configuration runs on the main thread's next turn, once for any number of
    // changes; the captured sound passes untouched until then.
    if (configurationPending_.exchange(true)) return;
    std::weak_ptr<SGChan> weak = weak_from_this();
    platform::RunLoop::main().perform([weak] {
        if (auto self = weak.lock()) {
            auto* audio = static_cast<SGAudio*>(self.get());
            audio->configurationPending_.store(false);
            audio->configureFXUnits();
        }
    });
}

bool SGAudio::removeAUFXUnit(AudioUnit* unit) {
    uint32_t at = 0;
    while (at < mFXUnitsCount && mFXUnits[at] != unit) ++at;
    if (!unit || at == mFXUnitsCount) return false;
    publish(false);
    delete unit;
    for (uint32_t i = at; i + 1 < mFXUnitsCount; ++i) mFXUnits[i] = mFXUnits[i + 1];
    mFXUnits[--mFXUnitsCount] = nullptr;
    if (mFXUnitsCount == 0) {
        const cap::SGAudioCallbackStruct none;
        mSG->seqGrabComponent()->setComponentProperty(mChan, audo, cap::kQTSGAudioPropertyID_PreMixCallback,
                                                      sizeof none, &none);
    }
    publish(!mDoInitFXUnits.load(std::memory_order_acquire));
    return true;
}

void SGAudio::configureFXUnits() {
    if (!mDoInitFXUnits.load(std::memory_order_acquire)) return;
    publish(false);
    traceRenderErrors();
    au::AudioStreamBasicDescription format;
    const bool haveFormat =
        getPropertyWithClass(audo, cap::kQTSGAudioPropertyID_PreMixCallbackFormat, sizeof format, &format) == 0;
    const uint32_t frames = std::max<uint32_t>(lastFrames_.load(std::memory_order_relaxed), 512);
    const uint32_t slice = frames + 512;
    const au::AURenderCallbackStruct input{fxUnitInputProc, this};
    for (uint32_t i = 0; i < mFXUnitsCount;) {
        AudioUnit* u = mFXUnits[i];
        au::OSStatus r = haveFormat ? 0 : au::kAudioUnitErr_FormatNotSupported;
        if (!r) r = u->uninitialize();
        if (!r) r = u->setProperty(au::kAudioUnitProperty_StreamFormat, au::kAudioUnitScope_Input, 0, &format, 40);
        if (!r) r = u->setProperty(au::kAudioUnitProperty_StreamFormat, au::kAudioUnitScope_Output, 0, &format, 40);
        if (!r) r = u->setProperty(au::kAudioUnitProperty_MaximumFramesPerSlice, au::kAudioUnitScope_Global, 0, &slice, 4);
        if (!r) {
            uint32_t size = 0;
            bool writable = false;
            if (u->getPropertyInfo(au::kAudioUnitProperty_InPlaceProcessing, au::kAudioUnitScope_Global, 0, &size,
                                   &writable) == 0) {
                uint32_t inPlace = 0, got = 4;
                if (u->getProperty(au::kAudioUnitProperty_InPlaceProcessing, au::kAudioUnitScope_Global, 0, &inPlace,
                                   &got) == 0 &&
                    writable) {
                    const uint32_t on = 1;
                    r = u->setProperty(au::kAudioUnitProperty_InPlaceProcessing, au::kAudioUnitScope_Global, 0, &on, 4);
                }
            }
        }
        if (!r)
            r = u->setProperty(au::kAudioUnitProperty_SetRenderCallback, au::kAudioUnitScope_Global, 0, &input,
                               sizeof input);
        if (!r) r = u->initialize();
        if (r) {
            // This unit cannot work in the current format: it goes, and every unit left is
            // configured again from the first slot.
            mDoInitFXUnits.store(true, std::memory_order_release);
            removeAUFXUnit(u);
            i = 0;
            continue;
        }
        ++i;
    }
    mDoInitFXUnits.store(false, std::memory_order_release);
    publish(true);
}

// ---- Rendering (audio thread) -----------------------------------------------------------------

au::OSStatus SGAudio::sgAudioCallbackRender(uint32_t*, const au::AudioTimeStamp* timeStamp, uint32_t* numPackets,
                                            au::AudioBufferList* buffer, const void*) {
    inCallback_.store(true, std::memory_order_seq_cst);
    const uint32_t frames = numPackets ? *numPackets : 0;
    lastFrames_.store(frames, std::memory_order_relaxed);
    const Chain* chain = active_.load(std::memory_order_seq_cst);
    au::OSStatus status = 0;
    // Until the main thread has configured the chain, the captured sound passes untouched.
    if (chain && chain->count > 0 && !mDoInitFXUnits.load(std::memory_order_acquire)) {
        rendering_ = chain;
        mPullBuffer = buffer;
        const auto last = static_cast<int32_t>(chain->count - 1);
        mPullUnitIndex.store(last, std::memory_order_relaxed);
        status = chain->units[last]->render(nullptr, timeStamp, 0, frames, buffer);
        if (status) {
            lastRenderError_.store(status, std::memory_order_relaxed);
            renderErrors_.fetch_add(1, std::memory_order_relaxed);
        }
        mPullBuffer = nullptr;
        rendering_ = nullptr;
    }
    inCallback_.store(false, std::memory_order_seq_cst);
    return status;
}

au::OSStatus SGAudio::fxUnitRender(uint32_t*, const au::AudioTimeStamp* timeStamp, uint32_t, uint32_t numFrames,
                                   au::AudioBufferList* buffer) {
    const int32_t index = mPullUnitIndex.load(std::memory_order_relaxed);
    if (index > 0 && rendering_) {
        mPullUnitIndex.store(index - 1, std::memory_order_relaxed);
        const au::OSStatus status = rendering_->units[index - 1]->render(nullptr, timeStamp, 0, numFrames, buffer);
        if (status) {
            lastRenderError_.store(status, std::memory_order_relaxed);
            renderErrors_.fetch_add(1, std::memory_order_relaxed);
        }
        return status;
    }
    // The first unit asks: its input is the captured sound itself, pointed at, not copied.
    if (mPullBuffer && mPullBuffer != buffer && mPullBuffer->mNumberBuffers == buffer->mNumberBuffers)
        for (uint32_t i = 0; i < buffer->mNumberBuffers; ++i) {
            buffer->mBuffers[i].mData = mPullBuffer->mBuffers[i].mData;
            buffer->mBuffers[i].mDataByteSize = mPullBuffer->mBuffers[i].mDataByteSize;
        }
    return 0;
}
