// The export run: settings into columns and delimiter, the header block, the sections in
// their order, and the raw sections.
//
// Sections:
//   [buffer]   ExportBuffer and the appending
//   [run]      WriteFileAX and the section order
//   [header]   the header block and its fixed texts
//   [lines]    line prefix, raw column header, raw section
#include <algorithm>
#include <cstring>
#include <iterator>
#include <new>
#include <string>

#include "desktop/acquisition/AMSerialPort.h"
#include "desktop/acquisition/globals.h"
#include "desktop/analysis/record_access.h"
#include "desktop/document/DataExport.h"
#include "desktop/document/document_edition.h"
#include "desktop/document/export_fields.h"
#include "desktop/document/export_text.h"
#include "desktop/document/globals.h"
#include "desktop/document/hooks.h"
#include "platform/foundation/log.h"

using exportfields::LineBuffer;
using namespace exporttext;

// [buffer] ------------------------------------------------------------------------------------

namespace {

int exportLimit = kExportBufferSize;

// The buffer, made by the first export and kept; its pages are taken only as text fills them.
bool ensureExportBuffer() {
    if (ExportBuffer == nullptr) ExportBuffer = new (std::nothrow) char[kExportBufferSize];
    return ExportBuffer != nullptr;
}

}  // namespace

void exporttext::save(const char* bytes, int count) {
    currentP = DataExport::SaveToBuffer(currentP, count, bytes);
}
void exporttext::save(const LineBuffer& line) { save(line.data(), line.size()); }
void exporttext::save(std::string_view text) { save(text.data(), static_cast<int>(text.size())); }

int DataExport::SaveToBuffer(int position, int count, const char* bytes) {
    if (ExportBuffer == nullptr || bytes == nullptr || count <= 0 || position < 0) return position;
    const int room = std::max(exportLimit - position, 0);
    const int copied = std::min(count, room);
    if (copied > 0) std::memcpy(ExportBuffer + position, bytes, static_cast<size_t>(copied));
    return position + copied;
}

void DataExport::setExportLimitForTesting(int bytes) {
    exportLimit = bytes > 0 ? std::min(bytes, kExportBufferSize) : kExportBufferSize;
}

DataExport& DataExport::sharedDataExport() {
    static auto* shared = new DataExport;  // lives with the process
    return *shared;
}

// [run] ---------------------------------------------------------------------------------------

bool exporttext::channelOn(int ch) {
    switch (ch) {
        case 0: return setCH1X.load() != 0;
        case 1: return setCH2X.load() != 0;
        case 2: return setCH3X.load() != 0;
        case 3: return setCH4X.load() != 0;
        default: return false;
    }
}
bool exporttext::pairOn(int pair) {
    const bool all = channelOn(0) && channelOn(1) && channelOn(2) && channelOn(3);
    switch (pair) {
        case 0: return channelOn(0) && channelOn(1);
        case 1: return channelOn(2) && channelOn(3);
        default: return all;
    }
}

namespace {

int columnsOf(int choice, int previous) {
    switch (choice) {
        case 1: return 16;
        case 2: return 32;
        case 3: return 64;
        case 4: return 128;
        case 5:
            if (ExNuLineNumber > 128) return 128;
            return ExNuLineNumber <= 0 ? previous : ExNuLineNumber;
        default: return previous;
    }
}

char delimiterOf(int choice, char previous) {
    static constexpr char kDelimiters[] = {'\t', ' ', '.', ',', ':', ';'};
    if (choice >= 1 && choice <= 6) return kDelimiters[choice - 1];
    // The "other..." character; a NUL there (nothing typed) keeps the previous delimiter
    // rather than writing NUL bytes into the text.
    if (choice == 7 && ExDelChaer[1] != '\0') return ExDelChaer[1];
    return previous;
}

}  // namespace

int DataExport::WriteFileAX(int, int) {
    if (!ensureExportBuffer()) {
        platform::NSLog("Export: no memory for the export text");
        return 0;
    }
    TBegin = ploopStartB;
    maxRecn = ploopB;
    currentP = 0;
    const int kind = Sall;
    if (kind == 3) {
        NParLineNu = columnsOf(NuParLine, NParLineNu);
    } else if (kind == 4 || kind == 5) {
        NParLineNu = 128;
        fftpoint = 8;
        fftpA = 256;
    }
    DPeChar = delimiterOf(DeChar, DPeChar);
    WriteFileComent();
    if (kind == 3) {
        for (int ch = 0; ch < 4; ++ch) {
            if (!channelOn(ch) || (setSamplingdataInIntegerX == 0 && setSamplingdataInMicroVX == 0)) continue;
            setLineSampleForSample();
            setSampling(ch, maxRecn, NParLineNu, 0, 0);
        }
    } else if (kind == 4) {
        for (int ch = 0; ch < 4; ++ch) {
            if (!channelOn(ch) || (setFrequencyBandpowerIntegerX == 0 && setFrequencyBandpowerX == 0))
                continue;
            setLineSample();
            setFFTpower(ch, maxRecn, NParLineNu, 0, 0);
        }
        if (setCoherenceBandX != 0) {
            for (int pair = 0; pair < 6; ++pair) {
                if (!pairOn(pair)) continue;
                showbit = 0;
                setLineSample();
                setCoherence(pair, maxRecn, NParLineNu, 0, 0);
            }
        }
    } else if (kind == 5) {
        for (int ch = 0; ch < 4; ++ch) {
            if (setFrequencyBandpowerAverageX == 0 || !channelOn(ch)) continue;
            setBrainRhythm();
            setBrainRhythmPower(ch, maxRecn, NParLineNu, 0, 0);
        }
        if (setCoherenceBandAverageX != 0) {
            for (int pair = 0; pair < 6; ++pair) {
                if (!pairOn(pair)) continue;
                setBrainRhythm();
                setBrainRhythmCoherence(pair, maxRecn, NParLineNu, 0, 0);
            }
        }
    }
    return currentP;
}

// [header] ------------------------------------------------------------------------------------

namespace {

constexpr char CR = '\r';

// Rate line and resolution line by sample rate.
struct RateLines {
    int rate;
    const char* rateLine;
    const char* resolutionLine;
};
constexpr RateLines kRateLines[] = {
    {128, "128 sampling par second = 0.0078125 sec/sampling", "128 sampling par second = 0.5 Hz par Point"},
    {256, "256 sampling par second = 0.00390625 sec/sampling", "256 sampling par second = 1.0 Hz par Point"},
    {512, "512 sampling par second = 0.00195313 sec/sampling", "512 sampling par second = 2.0 par Point"},
    {1024, "1024 sampling par second = 0.00097656 sec/sampling",
     "1024 sampling par second = 4.0 Hz par Point"},
    {120, "120 sampling par second = 0.00833333 sec/sampling",
     "120 sampling par second = 0.468750 Hz par Point"},
    {240, "240 sampling par second = 0.00416667 sec/sampling",
     "240 sampling par second = 0.9375 Hz Hz par Point"},
    {480, "480 sampling par second = 0.00208333 sec/sampling",
     "480 sampling par second = 1.875 Hz par Point"},
    {960, "960 sampling par second = 0.00104167 sec/sampling", "960 sampling par second = 3.75 Hz par Point"},
    {1200, "1200 sampling par second = 0.00083333 sec/sampling",
     "1200 sampling par second = 4.68750 Hz par Point"},
    {1440, "1440 sampling par second = 0.00069444 sec/sampling",
     "1440 sampling par second = 5.625 Hz par Point"},
    {1920, "1920 sampling par second = 0.00052083 sec/sampling",
     "1920 sampling par second = 7.5 Hz par Point"},
};
static_assert(std::size(kRateLines) == 11);

const RateLines* rateLinesOf(int rate) {
    for (const RateLines& r : kRateLines)
        if (r.rate == rate) return &r;
    return nullptr;
}

// Sampling-mode index 0..10 to its rate (any other index: 120).
int rateOfMode(int mode) {
    static constexpr int kRates[11] = {128, 256, 512, 1024, 120, 240, 480, 960, 1200, 1440, 1920};
    return mode >= 0 && mode <= 10 ? kRates[mode] : 120;
}

// The kind and form of the export, for its output and unit lines.
enum class Form {
    rawInteger,
    rawMicroV,
    spectrumInteger,
    spectrumValue,
    coherence,
    bandAverage,
    coherenceAverage
};

Form formOf() {
    switch (Sall) {
        case 4:
            if (setCoherenceBandX != 0) return Form::coherence;
            return showbit == 1 ? Form::spectrumInteger : Form::spectrumValue;
        case 5:
            // With both average switches off the band-average texts stand.
            return setCoherenceBandAverageX != 0 && setFrequencyBandpowerAverageX == 0
                       ? Form::coherenceAverage
                       : Form::bandAverage;
        default: return showbit == 1 ? Form::rawInteger : Form::rawMicroV;
    }
}

const char* outputTitleOf(Form f) {
    switch (f) {
        case Form::rawInteger:
        case Form::rawMicroV: return "Raw Data ASCII File Output:";
        case Form::spectrumInteger:
        case Form::spectrumValue:
        case Form::coherence: return "FFT Data ASCII File Output:";
        case Form::bandAverage: return "FFT Average Data ASCII File Output:";
        case Form::coherenceAverage: return "Coherence Average Data ASCII File Output:";
    }
    return "";
}

const char* unitLineOf(Form f) {
    switch (f) {
        case Form::rawInteger:
            return "-512 .. 0 .. 512 = -100.000000 .. 0.000000 .. 100.000000 micro volt p-p. 0.1953125 micro "
                   "volt "
                   "p-p is one step AD:";
        case Form::rawMicroV:
            return "-100.000000 .. 0.000000 .. 100.000000 micro volt p-p. 0.1953125 micro volt p-p is one "
                   "step AD:";
        case Form::spectrumInteger:
            return "0 .. 512 = 0.000000 .. 100.000000 micro volt. 0.1953125 micro volt p-p is one:";
        case Form::spectrumValue:
            return "0.000000 .. 100.000000 micro volt p-p. 0.1953125 micro volt resolution";
        case Form::coherence: return "0 .. 100 %. 100 % = Coherence 1 :";
        case Form::bandAverage:
            return "0.000000 .. 100.000000 % relative band peak average (Total band average = 100%) in time "
                   "line:";
        case Form::coherenceAverage: return "0.000000 .. 100.000000 % absolute band average in time line:";
    }
    return "";
}

void emptyLine() { save(std::string_view("\r", 1)); }

}  // namespace

void DataExport::printSTRandNSstr(std::string_view label, std::string_view value) {
    LineBuffer line;
    line.put(label.data(), static_cast<int>(label.size()));
    for (int k = 0; k < 3; ++k) line.put(DPeChar);
    save(line);
    save(value);  // texts may be longer than a line buffer
    save(std::string_view("\r", 1));
}

std::string DataExport::getcurrentTimePointTextStr(int count) {
    LineBuffer line;
    exportfields::putTime(line, count, SampleSpeed.load());
    return std::string(line.data(), static_cast<size_t>(line.size()));
}

void DataExport::WriteFileComent() {
    auto& hooks = documentHooks();
    int traced = 0;
    // The first ten info lines that carry text are traced on standard output.
    auto info = [&](std::string_view label, std::string_view value) {
        printSTRandNSstr(label, value);
        if (traced < 10) {
            ++traced;
            platform::logf("ok %.*s\n", static_cast<int>(label.size()), label.data());
        }
    };
    auto deviceLines = [&](bool bluetooth, const std::string& rate, const std::string& cutoff) {
        info(bluetooth ? "Bluetooth:" : "USB serial:", "");
        info("Sampling frequency in Hz:", rate);
        info("Cutoff frequency in Hz:", cutoff);
    };
    const int rate = SampleSpeed.load();
    emptyLine();
    info("Title of the Export Brain Data:", nameTextStrX);
    emptyLine();
    info("Max buffer size:", MaxTimeTextStrX);
    info("Start Time in buffer:", StartTimeTextStrX);
    info("End Time in buffer:", EndTimeTextStrX);
    emptyLine();
    info("Xelo4 and current file information:", "");
    info("Start Date Time:", hooks.getdataTimeTextStr());
    info("Current Date Time:", hooks.getdataTimeTextStrX());
    info("Time since start:", hooks.getcurrentTimePointTextStrX());
    info("Name:", nameTextStr);
    info("Xelo4 version:", XeloversionTextStr);
    switch (documentEdition().deviceLink(SelectDevice.load())) {
        case DeviceLink::Bluetooth:
            deviceLines(true, std::to_string(rateOfMode(samplingModeXZ.load())),
                        std::to_string(CutoffFNumberX.load()));
            break;
        case DeviceLink::Serial: deviceLines(false, "120", "40"); break;
        case DeviceLink::None: break;
    }
    info("Total channel number:", hooks.gettotalchannelnumberTextStr());
    info("Info Text:", infoTextStr);
    info("Comment 1:", comment1TextStr);
    info("Comment 2:", comment2TextStr);
    emptyLine();
    info("Xelo4 and open file information:", "");
    info("Data Time Open file:", dataTimeOpenTextStr);
    info("Open file data Time length:", RecordingFiledataTimelengthOpenTextStr);
    info("Name Open:", nameOpenTextStr);
    info("Xelo4 version Open:", XeloversionOpenTextStr);
    if (BlueToothIOX.load() == 1)
        deviceLines(true, std::to_string(rate), std::to_string(CutoffFNumberOpenX.load()));
    else
        deviceLines(false, "120", "40");
    info("Total channel number Open:", totalchannelnumberOpenTextStr);
    info("Info Open Text:", infoOpenTextStr);
    info("Comment 1 Open Text:", comment1OpenTextStr);
    info("Comment 2 Open Text:", comment2OpenTextStr);
    emptyLine();
    emptyLine();

    const Form form = formOf();
    LineBuffer line;
    line.put(outputTitleOf(form));
    line.put(CR);
    save(line);
    info("Export start time in buffer:", StartTimeTextStrX);
    info("Export end time in buffer:", EndTimeTextStrX);

    // The length block: exactly 256 bytes.
    const int length = maxRecn - TBegin;
    line.clear();
    exportfields::putCounter(line, length);
    line.put("  Sampling\r");
    exportfields::putCounter(line, length / std::max(rate, 1));
    line.put("  Seconds\r");
    for (int k = 0; k < 218; ++k) line.put('.');
    line.put(CR);
    save(line);

    const RateLines* lines = rateLinesOf(rate);
    line.clear();
    if (lines) line.put(lines->rateLine);
    line.put(CR);
    line.put(unitLineOf(form));
    line.put(CR);
    if (Sall == 5) {
        line.put(
            "8 band = (Eye:0<1.41 Hz, Delta:1.41<3.995 Hz, Theta:3.995<7.52 Hz, Alpha:7.52<12.455 Hz, "
            "BetaL:12.455<16.215 Hz, BetaM:16.215<20.68 Hz, BetaH:20.68<28.2 Hz, Gamma:28.2<39.38 Hz)\r");
    }
    if (Sall == 4 || Sall == 5)
        line.put("256 point FFT and Hanning windowing. 50 % overlap FFT calculation.\r");
    static constexpr const char* kChannelOn[4] = {"CH 1 ON\r", "CH 2 ON\r", "CH 3 ON\r", "CH 4 ON\r"};
    for (int ch = 0; ch < 4; ++ch)
        if (channelOn(ch)) line.put(kChannelOn[ch]);
    if (setCoherenceBandX != 0) line.put("Coherence Mode\r");
    if (Sall == 4) {
        if (lines) line.put(lines->resolutionLine);
        line.put(CR);
    }
    for (int k = 0; k < 45; ++k) line.put('-');
    line.put(CR);
    save(line);
}

// [lines] -------------------------------------------------------------------------------------

void exporttext::putPrefix(LineBuffer& line, int i, int n, int c) {
    const int rate = SampleSpeed.load();
    if (ShowLiNumber == 1) {
        exportfields::putCounter(line, i);
        line.put(DPeChar);
    }
    if (ShowSaNumber != 0) {
        exportfields::putCounter(line, c == 0 ? i * n : i * n + c - 1);
        line.put(DPeChar);
    }
    if (ShowRelativeTime != 0) {
        exportfields::putTime(line, i * n + c, rate);
        line.put(DPeChar);
    }
    if (ShowBufferTime != 0) {
        exportfields::putTime(line, TBegin + i * n + c, rate);
        line.put(DPeChar);
    }
}

void exporttext::readSamples(int channel, int from, int count, int32_t* out) {
    AMSerialPort::BufferHold hold;
    analysisinput::readRecordBlock(channel, from, count, out);
}

const char* const exporttext::kChannelTitle[4] = {"Left CH1\r", "\rRight CH2\r", "Left CH3\r",
                                                  "\rRight CH4\r"};

void exporttext::putLabelPart(LineBuffer& line) {
    line.put("\r\r");
    if (ShowLiNumber == 1) {
        line.put("Lines        ");
        line.put(DPeChar);
    }
    if (ShowSaNumber == 1) {
        line.put("Sampling  ");
        line.put(DPeChar);
    }
    if (ShowRelativeTime == 1) {
        line.put("Relative Time");
        line.put(DPeChar);
    }
    if (ShowBufferTime == 1) {
        line.put("Buffer Time");
        line.put(DPeChar);
    }
}

void DataExport::ExWrightLineNumber(int, int i, int n, int c) {
    LineBuffer line;
    putPrefix(line, i, n, c);
    save(line);
}

void DataExport::setLineSampleForSample() {
    LineBuffer line;
    putLabelPart(line);
    save(line);
    for (int k = 0; k < NParLineNu; ++k) {
        line.clear();
        if (showbit == 0) line.put("      ");
        exportfields::putPadded(line, k, 4);
        line.put(DPeChar);
        save(line);
    }
    save(std::string_view("Number\r\r"));
}

void DataExport::setSampling(int ch, int maxRecnN, int NParLineNuN, int, int) {
    if (ch < 0 || ch > 3) return;
    save(std::string_view(kChannelTitle[ch]));
    const int cols = NParLineNuN;
    if (cols <= 0 || cols > 128) return;
    const int total = maxRecnN - TBegin;
    const int n = total / cols;
    const int c = total - n * cols;
    const bool integers = showbit == 1;
    int32_t samples[128];
    LineBuffer line;
    auto writeLine = [&](int i, int count, int tail) {
        line.clear();
        putPrefix(line, i, cols, tail);
        readSamples(ch + 1, TBegin + i * cols, count, samples);
        for (int k = 0; k < count; ++k) {
            if (integers)
                exportfields::putRawInteger(line, samples[k]);
            else
                exportfields::putValue(line, static_cast<double>(samples[k]) / 2.0 / 5.12);
            line.put(DPeChar);
        }
        line.replaceLast('\r');
        save(line);
    };
    for (int i = 0; i < n; ++i) writeLine(i, cols, 0);
    if (c > 0) writeLine(std::max(n, 0), c, c);
}
