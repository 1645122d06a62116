#pragma once
// The shared port object: the acquisition record buffers, the device decoders and
// (added by their own files) the acquisition ports, device commands and the serial
// output half. One process-wide instance, sharedAMSerialPort().
//
// Sections (each implemented in its own AMSerialPort_<section>.cpp):
//   [buffers]     record buffers and sample access              AMSerialPort_buffers.cpp
//   [conversion]  string helpers of the port object             conversion.cpp
//   [decode]      device reads, batches, records and replies     AMSerialPort_decode.cpp
//   [devices]     four-port and nibble devices                   AMSerialPort_devices.cpp
//   [files]       channel backups, old files, live web block     AMSerialPort_files.cpp
//   [serial output] external output ports, reports   desktop/output/serial_*.cpp
//   further sections are appended below by the files that implement them.
//
// Buffer exclusion. The five channels are flat int32 arrays that several threads read
// and write without ordering (a sample is one word; a reader may see it before or after
// a concurrent store). Re-sizing a channel moves it, so re-sizing and sample access
// exclude each other through one reader/writer lock:
//   - every single-sample accessor takes the shared side by itself, unless the calling
//     thread already holds a BufferHold;
//   - a thread that touches many samples (a decoded batch, an analysis tick, a document
//     write, a display pass) takes one BufferHold around the whole pass; that is cheaper
//     and the raw pointers of recBufferP() stay valid for as long as it is held;
//   - initMalloc(), putDataToBuffer() and the file loaders take the exclusive side. Called
//     on a thread that holds a BufferHold they release it for the re-size and take it back
//     afterwards, so they never deadlock; the holder must not keep raw pointers across it.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <shared_mutex>
#include <span>
#include <string>
#include <vector>

#include "desktop/acquisition/record_channel.h"
#include "platform/foundation/data.h"
#include "platform/foundation/notification.h"

class AMSerialPort {
  public:
    // Any thread. Created on first use.
    static AMSerialPort& sharedAMSerialPort();

    AMSerialPort(const AMSerialPort&) = delete;
    AMSerialPort& operator=(const AMSerialPort&) = delete;

    // ---- [buffers] record buffers and sample access ------------------------------------

    // Holds the shared side of the buffer lock on this thread (re-entrant per thread).
    class BufferHold {
      public:
        BufferHold();
        ~BufferHold();
        BufferHold(const BufferHold&) = delete;
        BufferHold& operator=(const BufferHold&) = delete;
    };
    // Any thread: `auto hold = AMSerialPort::sharedAMSerialPort().holdBuffers();`
    BufferHold holdBuffers() { return BufferHold(); }

    // Any thread (takes the exclusive side). maxploop = n; channels 0..4 become n + 2000
    // entries long, keeping their contents up to the old length; PPvolt = 184.32.
    void initMalloc(int n);

    // Any thread, hot path. Index clamped into 0..maxploop-1; the display polarity
    // options (ShowReverseWaveX, ReversPolarityX) apply; channel outside 0..4 reads 0.
    int getIntFromBuffer(int channel, int samplepoint);
    // Any thread, hot path. Index clamped into 0..maxploop; channel outside 0..4 stores nothing.
    void putIntToBuffer(int channel, int samplepoint, int dataX);
    // Any thread, hot path. data[i] stored as putIntToBuffer(channel, samplepoint + i,
    // data[i]) stores it, under one look at the buffer for the whole run.
    void putIntsToBuffer(int channel, int samplepoint, std::span<const int32_t> data);

    // Any thread. Samples start..end-1 as native 32-bit words; nothing for a bad channel.
    std::optional<platform::Data> getDataFromBuffer_startPoint_samplepoint(int channel, int startPoint,
                                                                           int samplepoint);
    std::optional<platform::Data> getDataFromBuffer(int channel, int startPoint, int samplepoint) {
        return getDataFromBuffer_startPoint_samplepoint(channel, startPoint, samplepoint);
    }
    // Any thread (takes the exclusive side). Imports a block of 32-bit words into a
    // channel: from ploopStart (samplepoint != 0 or dataSwap != 0, words byte-swapped when
    // dataSwap != 0), or the whole block as the new recording (samplepoint 0, no swap:
    // maxploop = words in the block). Every channel keeps at least maxploop + 1 entries.
    void putDataToBuffer(int channel, int samplepoint, const platform::Data& dataX, int dataSwap);
    // The same import for a block that is not in memory: `length` bytes, of which
    // `read(into, n)` decodes the first n straight into the channel (false: it could not).
    using BlockReader = std::function<bool(uint8_t* into, size_t n)>;
    void putDataToBuffer(int channel, int samplepoint, size_t length, const BlockReader& read, int dataSwap);

    // Any thread. Clear indices 0..maxploop-1 (from..maxploop-1): channel 0 = 49, 1..4 = 0.
    void recCleare();
    void recCleareX(int from);
    void recCleare0();  // channel 0 only

    // Any thread. Test sine of period 2*pi*x samples; channels 2 and 4 lag by the phase code's angle.
    void sinwaveTest(float x, int offsetPoint);
    void sinwaveTestPower(float p);  // PPvolt = 6.144 * p, then sinwaveTest(frequencyZ, 0)

    // Under a BufferHold only: the channel's first entry and its number of entries.
    int32_t* recBufferP(int channel);
    size_t recBufferLength(int channel) const;
    int32_t* recBufferP0() { return recBufferP(0); }
    int32_t* recBufferP1() { return recBufferP(1); }
    int32_t* recBufferP2() { return recBufferP(2); }
    int32_t* recBufferP3() { return recBufferP(3); }
    int32_t* recBufferP4() { return recBufferP(4); }

    std::atomic<int> LivePlayTimePointSetupX{0};  // 1 = next live web block also moves the play position
    std::atomic<float> PPvolt{0.0f};              // test-sine amplitude in sample units
    std::atomic<float> frequencyZ{0.0f};          // period factor of the last test sine

    // ---- [conversion] ----------------------------------------------------------------------

    // Any thread. The string's text as a zero-ended byte string (owned by the string).
    const char* NSStringToCXXX(const std::string& string) { return string.c_str(); }

    // ---- [decode] device record protocol and decoding -----------------------------------
    // Bytes of a single-port device become samples at ploop: reads are collected into
    // batches of eight, handed over through the synchronous notification
    // "needUpdateDataBuffer", split into 16-byte records (20 bytes for the older unit) and
    // replies, decoded, and ploop advances with the end-of-buffer and pause rules.

    // Where a batch came from: a record cut by the end of a batch is finished by the next
    // batch of the same source.
    enum class SplitSource { Serial = 0, Bluetooth = 1 };
    static constexpr int kCollectSize = 59600;  // collection buffer of one batch
    static constexpr int kReadSize = 59599;     // bytes asked of one read

    // Reader thread (record mode) or playback stepper (play mode): one read step.
    void getFromPortNew();
    // Reader thread: one read of acquisition port portN (1..4) on descriptor fd. A read
    // that fails, or finds the line hung up, while recording is a disconnect: port 1
    // closes and a reopen is asked for.
    void getFromModemNew(int fd, int portN);
    // Reader thread: adds the bytes of one read to the current batch; the eighth read (or
    // a full collection buffer) hands the batch over.
    void collectBytes(const uint8_t* bytes, int m);
    // The single read right after a port is opened (bytes parsed at once, no batching).
    void getFromModem(int fd, int portN);
    // Handler of "needUpdateDataBuffer"; runs putToData().
    void needUpdateDataBuffer(const platform::Notification& notification);
    // Any thread: parses the pending batch if nobody claimed it yet.
    void putToData();
    // Any thread (serialised inside): splits a batch into records and replies and decodes them.
    void printNumberSTR(const uint8_t* bytes, int n, SplitSource source = SplitSource::Serial);
    // Decoding thread: decodes and stores one record (16 bytes, or 20 for the older unit).
    void printHNumber(const uint8_t* record);
    // Tests: forget partial records, the collected batch and the nibble assembler.
    void resetDecoderState();

    // ---- [devices] four-port and nibble devices ----------------------------------------------
    // Four-port device: one 8-bit channel per serial port, one byte per sample; port 1 sets
    // the pace, ports 2..4 fill their channels from where port 1's latest batch began.
    // Nibble device: two channels as 4-bit halves in frames that start with bit 0x20.

    // Decoding thread: converts a four-port batch and stores it (port 0 drops the bytes).
    // When port 1 ends a loop that is saved pass by pass, its later samples and those of
    // ports 2..4 past the same instant wait for the next loop; the shell is asked for it
    // once the read step is over (handOverFourPortLoop), so every port's share of the
    // finished pass is stored before it is saved.
    void printXNumberSTR(const uint8_t* bytes, int n, int portN);
    void printHXNumber(const int* values, int n, int portN);
    // Decoding thread, at the end of a read step: asks the shell for the next loop when the
    // step ended one.
    void handOverFourPortLoop();
    // Decoding thread: a nibble-device batch (at most kCollectSize bytes are taken).
    void printXWiredNumberSTR(const uint8_t* bytes, int n, int portN);
    int getDtoBuffer(const uint8_t* bytes, int n);

    // ---- [files] channel backups, legacy files, live web block, end of recording ------------

    // Any thread: writes "CH0DATA.xelo" .. "CH4DATA.xelo" (channel 0 always, channels 1..4
    // by their save switches) with samples 0..ploop-1 into the backup folder, creating the
    // folder. False (after a log line and a beep) when a file could not be written. These
    // and the loader use the build's backup command extension (backupset::commandExtension);
    // a build whose serial layer says so starts the recording at 0 first.
    bool saveDataBackup();
    // Main thread: reads the backup files back (by the load switches). A missing file is
    // logged and empties its channel; the last file read sets the length. False (and
    // nothing changes) when no file is there at all.
    bool openDataFromBackup(int unused = 0);
    // Any thread. The backup folder: the one chosen on the backup-path sheet, else
    // "XeloBackups" in the shared folder (the default).
    static std::string backupFolder();
    static std::string defaultBackupFolder();
    // Main thread: chooses the folder of the backup files; an empty path goes back to the
    // default.
    static void setBackupFolder(const std::string& folder);
    static bool backupFolderChosen();

    // Main or download thread: the old two-channel 8-bit file whose path is in outCHAR, or
    // the given path with missing-sample repair. Samples per channel, 0 when not read.
    int openOldFileToBuffer();
    int openOldXeloFileToBuffer(const char* path);
    // Download thread: applies the live web block in bufferLRX. 1000 when applied, else the
    // digit count read. A block with a bad index field is dropped and counted.
    int openWebLiveXeloFileToBuffer(int unused = 0);
    int liveBlocksDropped() const { return liveBlocksDropped_; }
    // Any thread: the next applied live block also moves the play position.
    void LivePlayTimePointSetup() { LivePlayTimePointSetupX = 1; }

    // Decoding thread: the four-port and nibble devices reached the buffer end while the
    // shell records: pause, open the movie, and prompt (on the main run loop) to save.
    // Once per end: the samples that keep arriving while the prompt is pending add nothing.
    void AutoSaveWhenRecEnd();
    // Main run loop: after one second, the "Get to Max brain data recording time." alert.
    void selectSavemessage();

    // ---- [port] acquisition port and device commands         AMSerialPort_port.cpp --------
    //
    // Main thread or a port thread (the battery watch sends from its own thread). All
    // messages go to standard output. Descriptors are -1 when there is none.

    // The path of the n-th serial device of the machine into `path` (empty when there are
    // fewer); the count of devices walked, 0 (and "No modem port found.") when none.
    // Rebuilds the bit-reversal and transform tables first.
    int SerialGetPort(int n, std::string& path);
    // Opens, configures and greets the device: the descriptor, or -1.
    int SerialOpenPort(const char* path);
    // Opens and configures for the device type SelectDevice: the descriptor, or -1.
    int OpenSerialPort(const char* path);
    // Makes the port the command port, reads the device's two greeting lines (each
    // within greetingTimeoutSeconds) and sends the first rate command. False when the
    // device did not greet; the port is then closed.
    bool InitializeModem(int fileDescriptor);
    // Device commands to the command port, or over the Bluetooth link when only that is
    // open. Each answers its argument.
    int SampleSpeedSet(int rate);
    float FilterHCRatioSet(float ratio);
    // Bytes written (3), -1 after a failed write, 0 when nothing was sent.
    int sendBL();
    // Writes one byte to the command port while acquisition port 1 is open.
    void putCHtoCurrentPort(const char* c);
    // Waits (at most a second) for output to drain, restores the port's own saved line
    // settings, closes.
    void CloseSerialPort(int fileDescriptor);
    int mainCloseSerial(int fileDescriptor);  // always 1
    void initbitrevAndFFT();

    // How long the greeting waits for each line of a silent device.
    static std::atomic<double> greetingTimeoutSeconds;
    // Set when the program is to end (any thread): a greeting still waiting gives up
    // within a tenth of a second, as for a silent device.
    static std::atomic<bool> stopGreeting;
    // The link speed of a device type, or 0 when the type keeps the port's speed.
    static int speedForDevice(int selectDevice);

    // ==== [serial output] external output ports 1..3, report lines, device commands =========
    // Implemented in desktop/output/serial_ports.cpp (ports, primitives, readers) and
    // desktop/output/serial_reports.cpp (reports, commands). Channel 0..2 = external port
    // 1..3. Any thread: each port's descriptor and open flag are guarded by the port's lock,
    // and a close waits until the port's reply readers have stopped.
    // The acquisition half never calls this half: the input stream reaches the reply readers
    // through its hooks, which the outputs fill (desktop/output/output_hooks.cpp).

    // Opens the port at path with the line settings of its channel: the descriptor or -1.
    int OpenSerialOutPort(const char* path, int channel);
    int SerialOpenOutPort(const char* path, int channel);
    // Drains, restores the line settings saved at opening and closes; the descriptor
    // argument is not used (the channel's own is).
    void CloseSerialOutPort(int fileDescriptor, int channel);
    int mainCloseSerialOut(int fileDescriptor, int channel);

    // Write primitives. The port 1 route: external port 1 while open, else the device
    // port when the user allowed that and nothing is being recorded; else a failure.
    void sendSerialOutBSZ(const std::string& text);   // piece of a line, external port 1 only
    void sendSerialOutBS(const std::string& text);    // last piece of a line, port 1 route
    void sendSerialOutBSX();                          // line end and pause after sendSerialOutBS
    void sendSerialOutBSReturn();                     // an extra carriage return on port 1
    void sendSerialOutSLBS(const std::string& text);  // motion command line on port 2
    void sendSerialOutText1(const std::string& text);
    void sendSerialOutText2(const std::string& text);
    void sendSerialOutText3(const std::string& text);
    void sendAndReadSerial1();
    void sendAndReadSerial2();
    void sendAndReadSerial3();

    // Reply readers: read until the port's line-end character while their condition holds.
    void inSerialOutBS();
    void inSerialOut2BS();
    void inSerialOut3BS();
    void inSerialOutBSCommand();
    void inSerialOut2BSCommand();
    void inSerialOut3BSCommand();

    // The text up to and including its first CR or LF, at most 511 bytes.
    std::string outputNSStringFromC(const char* text);
    // Event-mark code of a counter digit ('.' 47, '0' 29, ... ; other 49).
    int ASCIIcharToInt(char c);

    // Reports of the serial brain-state output.
    void OutputSendRawdata(int format);
    void OutputSendCoherence(int format);
    void OutputSendLRCoherence(int format, int brainRhythmFormat);
    std::string getcurrentPointTextStrX(int samplepoint);
    std::string getcurrentTimePointTextStrX();
    void getAndOutRawData(int buffer, int tpoint, int column);
    void getAndOutCoherence(int pair, int tpoint, int column);
    std::string getLeftPeak(int format, int brainRhythmFormat);
    std::string getRightPeak(int format, int brainRhythmFormat);
    std::string getCoherence(int format, int brainRhythmFormat);

    // Motion-device commands on external port 2, strength 0..10: "AH<letter><magnitude>\r".
    void sendLeft(int n);
    void sendRight(int n);
    void sendGo(int n);
    void sendback(int n);
    void sendFly(int n);
    void sendMLclick(int n);
    void sendMRclick(int n);
    // ==== end of [serial output] ==============================================================

  private:
    AMSerialPort() = default;

    // Decoding thread, buffers held: ploop advance, end-of-buffer rules, pause hold.
    void advanceAfterRecord(int p);
    // Decoding thread, buffers held: the live-upload copy of channels 1 and 2 (uploadCopy
    // checks the window lies inside the recording; uploadCopyWindow only clamps).
    void uploadCopy();
    void uploadCopyWindow();
    // Four-port and nibble: ploop advance at the end of the buffer (port 1's pace). With
    // saveLoops (the four-port device) a loop end with AutoSaveX set keeps the position at
    // the end and answers true: the pass is saved before the next begins.
    bool advanceDeviceSample(bool saveLoops = false);
    // Reader thread: makes the collected batch pending and asks for its parse.
    void handOverBatchLocked(std::unique_lock<std::mutex>& lock);
    // Reader thread, under deviceLineMutex(): one bounded wait and read into readBuffer_;
    // nothing when the line had nothing to read.
    std::optional<std::ptrdiff_t> readDevice(int fd);
    // Reader thread, after the lease is let go: what one read of port portN brought.
    void tookFromModem(std::ptrdiff_t m, int portN);

    struct PartialRecord {
        uint8_t bytes[24] = {};
        int count = 0;
    };
    std::mutex decodeMutex_;    // one splitter at a time (reader, Bluetooth, transfer)
    PartialRecord partial_[2];  // by SplitSource, guarded by decodeMutex_
    // A loop recording reached its end in the record just decoded: the splitter keeps the
    // rest of its batch in deferred_ until acquisition goes on. Guarded by decodeMutex_.
    bool loopEndHeld_ = false;
    std::vector<uint8_t> deferred_[2];  // by SplitSource, guarded by decodeMutex_
    // The four-port device's loop end, guarded by decodeMutex_: the hand-over is owed, how
    // many of this step's samples belong to the finished pass (-1: no cut), and each
    // port's samples that wait for the next pass.
    void handOverFourPortLoopLocked();
    bool fourPortLoopEnd_ = false;
    int fourPortCut_ = -1;
    std::vector<int> fourPortWaiting_[4];
    std::mutex batchMutex_;             // collection and pending batch
    std::vector<uint8_t> bufferBluetooth = std::vector<uint8_t>(kCollectSize);  // collecting
    int bufferBluetoothPoint = 0;
    std::vector<uint8_t> pendingBatch_ = std::vector<uint8_t>(kCollectSize);  // handed over
    int packetListSizeBluetooth = 0;                                          // bytes in pendingBatch_
    int k = 0;  // reads collected into the current batch
    // Work buffers of the thread that owns the recording position (see position.h), made
    // once: the bytes of one read and their four-port sample values. The hand-over's
    // notification is built once too, so a read-and-decode step allocates nothing.
    std::vector<uint8_t> readBuffer_ = std::vector<uint8_t>(kReadSize);
    std::vector<int> sampleWork_ = std::vector<int>(kReadSize);
    const platform::Notification needUpdateNotification_{"needUpdateDataBuffer", this, {}};
    std::atomic<bool> endOfRecordingPending_{false};
    std::atomic<int> liveBlocksDropped_{0};
    // Old files: reads, checks and stores; `repair` replaces missing samples.
    int readOldFile(const char* path, bool repair);  // AutoSaveWhenRecEnd waits for its prompt

    static constexpr int kChannels = 5;
    static constexpr int kMargin = 2000;  // entries past maxploop that initMalloc keeps

    // Runs f with the exclusive side held (releasing this thread's BufferHold meanwhile).
    void withExclusive(const std::function<void()>& f);
    // Exclusive side held: grows every channel shorter than n + 1 entries to n + kMargin,
    // filling the new entries with the cleared value.
    void ensureAllChannelsHoldLocked(int n);
    void clearRange(int from, bool channel0Only);

    mutable std::shared_mutex bufferMutex_;
    acquisition::RecordChannel channels_[kChannels];
};
