#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

#include "desktop/analysis/fft_tables.h"
#include "desktop/analysis/globals.h"
#include "desktop/analysis/rawwave.h"
#include "desktop/brainstate/globals.h"
#include "platform/foundation/log.h"
#include "platform/foundation/runloop.h"
#include "tests/analysis/fixture.h"

namespace {

using StoreAccess = AnalysisTest;

TEST_F(StoreAccess, IndexAndTypeLimits) {
    engine().putcomplexDoubleToBuffer(kStoreC, 0, 4.5);
    EXPECT_EQ(engine().getcomplexDoubleFromBuffer(kStoreC, -5).x, 4.5);  // below 0 reads entry 0
    engine().putcomplexDoubleToBuffer(kStoreF, -3, 2.0);                 // below 0 writes entry 0
    EXPECT_EQ(engine().getcomplexDoubleFromBuffer(kStoreF, 0).x, 2.0);
    // Far past the end: clamped to the last entry, never outside the store.
    engine().putcomplexDoubleToBuffer(kStoreG, 1 << 30, 9.0);
    EXPECT_EQ(engine().getcomplexDoubleFromBuffer(kStoreG, kSpectrumStoreSize - 1).x, 9.0);
    EXPECT_EQ(engine().getcomplexDoubleFromBuffer(kStoreG, 1 << 30).x, 9.0);
    // Unknown types read {0, 0} and store nothing.
    const complexDouble none = engine().getcomplexDoubleFromBuffer(16, 0);
    EXPECT_EQ(none.x, 0.0);
    EXPECT_EQ(none.y, 0.0);
    EXPECT_EQ(engine().getcomplexDoubleFromBuffer(-1, 0).x, 0.0);
}

TEST_F(StoreAccess, SpareArraysStartEmptyAndSoundArraysAreReadOnly) {
    for (int type : {2, 5, 6, 7, 8, 9}) {
        const complexDouble e = engine().getcomplexDoubleFromBuffer(type, 17);
        EXPECT_EQ(e.x, 0.0);
        EXPECT_EQ(e.y, 0.0);
    }
    engine().putcomplexDoubleToBuffer(kStoreASound, 3, 1.0);
    engine().putcomplexDoubleToBuffer(kStoreBSound, 3, 1.0);
    EXPECT_EQ(engine().getcomplexDoubleFromBuffer(kStoreASound, 3).x, 0.0);
    EXPECT_EQ(engine().getcomplexDoubleFromBuffer(kStoreBSound, 3).x, 0.0);
}

TEST_F(StoreAccess, PutAlwaysClearsTheImaginaryPart) {
    // A channel step leaves a complex spectrum with imaginary parts in type 10.
    SampleSpeed = 256;
    fillChannel(1, 256, [](int i) { return 1000.0 * std::sin(2.0 * M_PI * 10 * i / 256); });
    engine().getAndfftA(256, 0, 0);
    ASSERT_NE(engine().getcomplexDoubleFromBuffer(kStoreAX, 10).y, 0.0);
    engine().putcomplexDoubleToBuffer(kStoreAX, 10, 3.0);
    EXPECT_EQ(engine().getcomplexDoubleFromBuffer(kStoreAX, 10).x, 3.0);
    EXPECT_EQ(engine().getcomplexDoubleFromBuffer(kStoreAX, 10).y, 0.0);
}

TEST(EngineLifecycle, SecondInitStartsNoSecondTimer) {
    AMFFT& engine = AMFFT::sharedAMFFT();
    EXPECT_EQ(firstTimeRunFFT, 0);
    const size_t timers = platform::RunLoop::main().timerCount();
    platform::LogCapture capture;
    engine.init();
    EXPECT_EQ(platform::RunLoop::main().timerCount(), timers);
    EXPECT_EQ(capture.text(), "");
}

using EngineTimer = AnalysisTest;

TEST_F(EngineTimer, OneTickEveryHundredthOfASecondInBothModes) {
    engine();  // the timer exists from the first use
    auto& loop = platform::RunLoop::main();
    loop.useVirtualClock(100.0);
    calculationSelectX = 1;
    AverageTime = 64;  // each tick advances CH1's averaging slot by one
    loop.advance(0.5);
    const int afterHalfSecond = avCount[0].load();
    EXPECT_NEAR(afterHalfSecond, 50, 1);
    engine().init();  // the launch's second init starts nothing
    loop.advance(0.1, platform::kEventTrackingRunLoopMode);
    EXPECT_EQ(avCount[0].load(), afterHalfSecond + 10);
    loop.setClock(platform::steadyClock());
}

using ChannelStep = AnalysisTest;

TEST_F(ChannelStep, StagesTheNewestSamplesBeforeThePosition) {
    fillChannel(1, 2000, [](int i) { return i; });
    struct Case {
        int position, firstSample;
    } cases[] = {{100, 0}, {1000, 744}, {256, 0}, {257, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.position);
        engine().getDataToBuffer(0, c.position, 0);
        for (int i : {0, 1, 255}) {
            const double expected = (c.firstSample + i) * 32767.0 / 32768.0 * 0.25;
            EXPECT_DOUBLE_EQ(magnitude(kStoreA, i), expected);
            EXPECT_DOUBLE_EQ(engine().getcomplexDoubleFromBuffer(kStoreAX, i).x, expected);
        }
    }
}

TEST_F(ChannelStep, GainStepsAndStopFlag) {
    fillChannel(2, 256, [](int) { return 1000; });
    const double factors[] = {10, 5, 3, 2, 1.5, 1, 0.5, 0.2, 0.1, 1};
    for (int step = 0; step <= 9; ++step) {
        setGain2Number = step;
        engine().getDataToBuffer(1, 256, 0);
        EXPECT_DOUBLE_EQ(magnitude(kStoreB, 5), 1000 * 32767.0 / 32768.0 * factors[step] / 4) << step;
    }
    stopWindFunction = 1;
    engine().getDataToBuffer(1, 256, 0);
    EXPECT_EQ(magnitude(kStoreB, 5), 0.0);
}

TEST_F(ChannelStep, SineOnABinGivesHalfItsAmplitudeAndThePositiveExponentSign) {
    SampleSpeed = 256;
    scalerX = unitScaler();
    const double A = 800.0;
    fillChannel(1, 256, [&](int i) { return A * std::sin(2.0 * M_PI * 10 * i / 256); });
    engine().getAndfftA(256, 0, 0);
    EXPECT_NEAR(magnitude(kStoreA, 10), A / 2, 0.01);
    EXPECT_NEAR(magnitude(kStoreA, 11), 0.0, 0.01);
    EXPECT_EQ(engine().getcomplexDoubleFromBuffer(kStoreA, 10).y, 0.0);
    // X_k = sum x_j e^{+2 pi i jk/n}: a sine has a positive imaginary part.
    EXPECT_NEAR(engine().getcomplexDoubleFromBuffer(kStoreAX, 10).y, 256 * A / 2, 1.0);
    // Slot 0 of the peak record is the sine's bin at 1 Hz per bin.
    EXPECT_NEAR(peakFFTA[0].value.load(), A / 2, 0.01);
    EXPECT_FLOAT_EQ(peakFFTA[0].hz.load(), 10.0f);
    // Upper half carries no spectrum.
    EXPECT_EQ(magnitude(kStoreA, 200), 0.0);
}

TEST_F(ChannelStep, DefaultCutsZeroBinZeroAfterTheDcSlotIsTaken) {
    scalerX = unitScaler();
    fillChannel(3, 256, [](int) { return 50; });
    engine().getAndfftD(256, 0, 0);
    EXPECT_NEAR(DCoffsetD.load(), 50.0, 1e-9);
    EXPECT_EQ(magnitude(kStoreD, 0), 0.0);
    EXPECT_EQ(engine().getcomplexDoubleFromBuffer(kStoreDX, 0).x, 0.0);
    EXPECT_EQ(engine().getcomplexDoubleFromBuffer(kStoreDX, 0).y, 0.0);
    DCcutONed = 0;
    engine().getAndfftD(256, 0, 0);
    EXPECT_NEAR(magnitude(kStoreD, 0), 50.0, 1e-9);
}

TEST_F(ChannelStep, LogarithmicScale) {
    DCcutONed = 0;
    LOGpowerONed = 1;
    fillChannel(1, 256, [](int) { return 1000; });
    struct Case {
        double magnitude, expected;
    } cases[] = {{0.1, 0.0}, {1.0, 10.0}, {10.0, 20.0}, {0.05, 0.0}, {0.2, 10.0 * (std::log10(0.2) + 1.0)}};
    for (const auto& c : cases) {
        scalerX = unitScaler() * c.magnitude / 1000.0;
        engine().getAndfftA(256, 0, 0);
        EXPECT_NEAR(magnitude(kStoreA, 0), c.expected, 1e-6) << c.magnitude;
    }
}

// Magnitudes 1, 5, 3, 4, 2 in bins 0..4 (1 Hz per bin).
void fillFiveBins() {
    AnalysisTest::fillChannel(1, 256, [](int j) {
        const double amps[5] = {1, 5, 3, 4, 2};
        double v = amps[0];
        for (int k = 1; k < 5; ++k) v += 2 * amps[k] * std::cos(2.0 * M_PI * k * j / 256);
        return 1000.0 * v;
    });
}

TEST_F(ChannelStep, PeakScanOrders) {
    SampleSpeed = 256;
    DCcutONed = 0;
    scalerX = unitScaler() / 1000.0;
    fillFiveBins();
    struct Case {
        int select;
        float values[3];
        int bins[3];
    } cases[] = {{1, {5, 3, 1}, {1, 2, 0}}, {2, {5, 4, 2}, {1, 3, 4}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.select);
        calculatePeakSelectX = c.select;
        engine().getAndfftA(256, 0, 0);
        for (int j = 0; j < 3; ++j) {
            EXPECT_NEAR(peakFFTA[j].value.load(), c.values[j], 1e-3) << j;
            EXPECT_FLOAT_EQ(peakFFTA[j].hz.load(), static_cast<float>(c.bins[j])) << j;
            EXPECT_EQ(PeakfftPowerFV[0][0][j].bin.load(), c.bins[j]);
            EXPECT_EQ(PeakfftPower[0][0][j].bin.load(), c.bins[j]);
            EXPECT_EQ(PeakfftPowerFV[0][0][j].row.load(), 0);
            EXPECT_NEAR(PeakfftPowerFV[0][0][j].value2.load(), c.values[j], 1e-3);
        }
        EXPECT_NEAR(peakFFTAav[0], 5.0, 1e-3);
    }
}

TEST_F(ChannelStep, PeakTargetOneWritesOnlyTheThreeDRing) {
    SampleSpeed = 256;
    DCcutONed = 0;
    scalerX = unitScaler() / 1000.0;
    fillFiveBins();
    engine().getAndfftA(256, 0, 1);
    EXPECT_NEAR(PeakfftPowerFV[0][0][0].value.load(), 5.0, 1e-3);
    EXPECT_EQ(PeakfftPower[0][0][0].value.load(), 0.0f);
}

TEST_F(ChannelStep, BandLimitedPeakRangeAndEmptyRange) {
    SampleSpeed = 128;  // f = 0.5 Hz
    scalerX = unitScaler();
    // Bin 30 (15 Hz) strongest, bin 20 (10 Hz) inside 8..13 Hz.
    auto signal = [](int j) {
        return 400 * std::cos(2.0 * M_PI * 30 * j / 256) + 200 * std::cos(2.0 * M_PI * 20 * j / 256);
    };
    fillChannel(1, 256, signal);
    fillChannel(2, 256, signal);
    UsePeakModeX[0] = UsePeakModeX[1] = 1;
    LowFX[0] = LowFX[1] = 8.0f;
    HighFX[0] = HighFX[1] = 13.0f;
    engine().getAndfftA(256, 0, 0);
    engine().getAndfftB(256, 0, 0);
    EXPECT_FLOAT_EQ(peakFFTA[0].hz.load(), 10.0f);
    EXPECT_NEAR(peakFFTA[0].value.load(), 100.0, 0.01);
    EXPECT_FLOAT_EQ(peakFFTB[0].hz.load(), 10.0f);
    // Range past the spectrum is kept inside it.
    HighFX[0] = 1.0e6f;
    engine().getAndfftA(256, 0, 0);
    EXPECT_FLOAT_EQ(peakFFTA[0].hz.load(), 15.0f);
    // Mode 4: an empty range. CH1 publishes zeros, CH2 keeps its record.
    UsePeakModeX[0] = UsePeakModeX[1] = 4;
    engine().getAndfftA(256, 0, 0);
    engine().getAndfftB(256, 0, 0);
    for (int j = 0; j < 3; ++j) {
        EXPECT_EQ(peakFFTA[j].value.load(), 0.0f);
        EXPECT_EQ(peakFFTA[j].hz.load(), 0.0f);
        EXPECT_EQ(PeakfftPowerFV[0][0][j].bin.load(), 0);
    }
    EXPECT_FLOAT_EQ(peakFFTB[0].hz.load(), 10.0f);
    EXPECT_FLOAT_EQ(PeakfftPowerFV[1][0][0].hz.load(), 10.0f);
}

TEST_F(ChannelStep, PeakSearchOffLeavesRecordsAndGainStillRuns) {
    scalerX = unitScaler() / 1000.0;
    SampleSpeed = 256;
    fillChannel(4, 256, [](int j) { return 80000 * std::cos(2.0 * M_PI * 12 * j / 256); });
    calculatePeakSelectX = 0;
    peakFFTEav[0] = 10.0;
    calculationSelectX = 2;
    AutoGain = 1;
    engine().getAndfftE(256, 0, 0);
    EXPECT_EQ(peakFFTE[0].value.load(), 0.0f);
    EXPECT_EQ(peakFFTEav[0], 10.0);
    EXPECT_NEAR(magnitude(kStoreE, 12), 40.0 * 20.0 / 10.0, 1e-3);
    calculatePeakSelectX = 3;  // unknown choice: no search either
    engine().getAndfftE(256, 0, 0);
    EXPECT_EQ(peakFFTE[0].value.load(), 0.0f);
}

TEST_F(ChannelStep, AveragingRampsUpOverTheRing) {
    scalerX = unitScaler() / 1000.0;
    SampleSpeed = 256;
    fillChannel(1, 256, [](int j) { return 100000 * std::cos(2.0 * M_PI * 8 * j / 256); });
    calculationSelectX = 1;
    AverageTime = 5;
    for (int step = 1; step <= 7; ++step) {
        engine().getAndfftA(256, 0, 0);
        const double expected = 50.0 * std::min(step, 5) / 5.0;
        EXPECT_NEAR(magnitude(kStoreA, 8), expected, 1e-3) << step;
        EXPECT_NEAR(peakFFTA[0].value.load(), expected, 1e-3) << step;
    }
    EXPECT_EQ(avCount[0].load(), 2);
    // A count above the ring's 64 slots is held to 64.
    AverageTime = 1000;
    engine().getAndfftA(256, 0, 0);
    EXPECT_LT(avCount[0].load(), kRingSlots);
}

// The averaged spectrum comes from running sums; it must equal the mean of the ring's
// slots summed afresh (the ring modelled here from the unaveraged spectra), within
// rounding, across lengths that change mid-lap and a size change.
TEST_F(ChannelStep, RunningAverageMatchesTheMeanOfTheRingSlots) {
    scalerX = unitScaler() / 1000.0;
    SampleSpeed = 256;
    std::vector<std::vector<double>> ring(kRingSlots, std::vector<double>(kRingBins, 0.0));
    struct Phase {
        int steps, averageTime, points;
    };
    const Phase phases[] = {{150, 64, 256}, {23, 10, 256}, {40, 64, 256}, {70, 7, 512}, {90, 64, 512}};
    int slot = 0, step = 0;
    for (const Phase& phase : phases) {
        if (phase.points != fftp) {
            int k = 0;
            while ((1 << k) < phase.points) ++k;
            fftp = phase.points;
            engine().fftinit(k, 'r');  // restarts the ring at slot 0, keeping its contents
            slot = 0;
        }
        AverageTime = phase.averageTime;
        const int half = phase.points / 2, count = phase.averageTime;
        for (int i = 0; i < phase.steps; ++i, ++step) {
            const double amplitude = 1000.0 + 937.0 * std::sin(0.37 * step);
            fillChannel(1, phase.points, [&](int j) {
                return amplitude * std::cos(2.0 * M_PI * 9 * j / phase.points) + 20.0 * ((j * 7 + step) % 13);
            });
            calculationSelectX = 0;
            engine().getAndfftA(phase.points, 0, 0);
            slot = std::clamp(slot, 0, kRingSlots - 1);
            for (int k = 0; k < half; ++k) ring[slot][k] = magnitude(kStoreA, k);
            calculationSelectX = 1;
            engine().getAndfftA(phase.points, 0, 0);
            for (int k = 0; k < half; ++k) {
                double sum = 0.0;
                for (int s = 0; s < count; ++s) sum += ring[s][k];
                const double expected = sum / count;
                ASSERT_NEAR(magnitude(kStoreA, k), expected, 1e-12 * (1.0 + std::fabs(expected)))
                    << "step " << step << " bin " << k;
            }
            slot = slot + 1 >= count ? 0 : slot + 1;
            ASSERT_EQ(avCount[0].load(), slot);
        }
    }
}

TEST_F(ChannelStep, AutomaticGainBringsRecentPeaksTo20) {
    scalerX = unitScaler() / 1000.0;
    SampleSpeed = 256;
    fillChannel(1, 256, [](int j) { return 80000 * std::cos(2.0 * M_PI * 8 * j / 256); });
    calculationSelectX = 2;
    AutoGain = 1;
    engine().getAndfftA(256, 0, 0);
    EXPECT_NEAR(peakFFTA[0].value.load(), 40.0, 1e-3);
    EXPECT_NEAR(magnitude(kStoreA, 8), 20.0, 1e-3);  // scaled by 0.5
    EXPECT_EQ(avPeakCount[0].load(), 0);
    // Silence: the mean of 0 is taken as 0.01 instead of dividing by zero.
    AMSerialPort::sharedAMSerialPort().recCleare();
    engine().getAndfftA(256, 0, 0);
    EXPECT_EQ(magnitude(kStoreA, 8), 0.0);
    EXPECT_TRUE(std::isfinite(magnitude(kStoreA, 8)));
}

TEST_F(ChannelStep, IdleTicksRepeatTheSameSpectra) {
    SampleSpeed = 256;
    fillChannel(1, 300, [](int j) { return 50 * std::sin(0.3 * j); });
    ploop = 300;
    engine().timerUpdate(nullptr);
    const double first = magnitude(kStoreA, 20);
    const float peak = peakFFTA[0].value;
    engine().timerUpdate(nullptr);
    EXPECT_EQ(magnitude(kStoreA, 20), first);
    EXPECT_EQ(peakFFTA[0].value.load(), peak);
}

TEST_F(ChannelStep, ATickSaysWhetherAnotherAtTheSamePositionWouldOnlyRepeatIt) {
    SampleSpeed = 256;
    fillChannel(1, 300, [](int j) { return 50 * std::sin(0.3 * j); });
    ploop = 300;
    // Averaging and the automatic gain count ticks: another tick changes what they keep.
    struct Case {
        const char* what;
        int selection, averageTime, autoGain;
        bool repeats;
    } cases[] = {
        {"plain spectra", 0, 0, 0, true},
        {"averaging over 4 ticks", 1, 4, 0, false},
        {"averaging chosen, over no ticks", 1, 0, 0, true},
        {"automatic gain over 4 ticks", 2, 0, 4, false},
        {"automatic gain chosen, over no ticks", 2, 0, 0, true},
    };
    for (const Case& c : cases) {
        calculationSelectX = c.selection;
        AverageTime = c.averageTime;
        AutoGain = c.autoGain;
        EXPECT_EQ(engine().tick(false), c.repeats) << c.what;
    }
    calculationSelectX = 0;
    AverageTime = 0;
    AutoGain = 0;
}

TEST_F(ChannelStep, LargestTransformAndShrinkingClearsTheUpperEntries) {
    fftp = 65536;
    engine().fftinit(16, 'n');
    SampleSpeed = 65536;         // 1 Hz per bin
    scalerX = unitScaler() * 2;  // Hanning halves a bin's magnitude
    fillChannel(1, 65536, [](int j) { return 100 * std::cos(2.0 * M_PI * 30000.0 * j / 65536); });
    ploop = 65536;
    engine().getAndfftA(65536, 0, 0);
    EXPECT_NEAR(magnitude(kStoreA, 30000), 50.0, 0.1);
    EXPECT_FLOAT_EQ(peakFFTA[0].hz.load(), 30000.0f);
    fftp = 256;
    engine().fftinit(8, 'n');
    engine().getAndfftA(65536, 0, 0);
    EXPECT_EQ(magnitude(kStoreA, 30000), 0.0);
    EXPECT_EQ(engine().getcomplexDoubleFromBuffer(kStoreAX, 30000).x, 0.0);
}

TEST_F(ChannelStep, CoherenceFormProducesOnlyTheComplexSpectrum) {
    SampleSpeed = 256;
    scalerX = unitScaler() / 1000.0;
    fillChannel(2, 256, [](int j) { return 100000 * std::cos(2.0 * M_PI * 8 * j / 256); });
    engine().getAndfftB(256, 1, 0);
    EXPECT_NEAR(engine().getcomplexDoubleFromBuffer(kStoreBX, 8).x, 256 * 50.0, 0.05);
    EXPECT_EQ(peakFFTB[0].value.load(), 0.0f);
    // The export's form: samples put into the complex array, then transformed in place.
    for (int i = 0; i < 256; ++i)
        engine().putcomplexDoubleToBuffer(kStoreEX, i, 10 * std::cos(2.0 * M_PI * 5 * i / 256));
    scalerX = 1.0;
    engine().doCoherence(3);
    EXPECT_NEAR(engine().getcomplexDoubleFromBuffer(kStoreEX, 5).x, 256 * 5.0, 1e-6);
    EXPECT_NEAR(engine().getcomplexDoubleFromBuffer(kStoreEX, 5).y, 0.0, 1e-6);
}

// The coherence form stages into the magnitude array too, so it never keeps the spectrum
// of an earlier step.
TEST_F(ChannelStep, CoherenceFormLeavesTheStagedInputInTheMagnitudeArray) {
    SampleSpeed = 256;
    struct Case {
        const char* name;
        int channel;
        void (AMFFT::*step)(int, int, int);
        int magnitudeType, complexType;
    } cases[] = {
        {"CH1", 1, &AMFFT::getAndfftA, kStoreA, kStoreAX},
        {"CH2", 2, &AMFFT::getAndfftB, kStoreB, kStoreBX},
        {"CH3", 3, &AMFFT::getAndfftD, kStoreD, kStoreDX},
        {"CH4", 4, &AMFFT::getAndfftE, kStoreE, kStoreEX},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fillChannel(c.channel, 256, [](int j) { return 1000 * std::cos(2.0 * M_PI * 8 * j / 256) + j; });
        (engine().*c.step)(256, 0, 0);
        const complexDouble spectrumBin = engine().getcomplexDoubleFromBuffer(c.complexType, 8);
        ASSERT_GT(magnitude(c.magnitudeType, 8), 100.0);
        (engine().*c.step)(256, 1, 0);
        for (int i : {0, 8, 100, 255}) {
            const double staged =
                std::lround(1000 * std::cos(2.0 * M_PI * 8 * i / 256) + i) * 32767.0 / 32768.0 * 0.25;
            EXPECT_DOUBLE_EQ(magnitude(c.magnitudeType, i), staged) << i;
            EXPECT_EQ(engine().getcomplexDoubleFromBuffer(c.magnitudeType, i).y, 0.0);
        }
        // The complex spectrum is the one the ordinary step publishes.
        EXPECT_NEAR(engine().getcomplexDoubleFromBuffer(c.complexType, 8).x, spectrumBin.x, 1e-6);
        EXPECT_NEAR(engine().getcomplexDoubleFromBuffer(c.complexType, 8).y, spectrumBin.y, 1e-6);
    }
}

TEST_F(ChannelStep, StepClearsWhatStagingLeftInTheUpperHalf) {
    fillChannel(1, 256, [](int) { return 1000; });
    engine().getDataToBuffer(0, 256, 0);
    ASSERT_NE(magnitude(kStoreA, 200), 0.0);
    engine().putcomplexDoubleToBuffer(kStoreAX, 40000, 1.0);
    engine().getAndfftA(256, 0, 0);
    EXPECT_EQ(magnitude(kStoreA, 200), 0.0);
    EXPECT_EQ(engine().getcomplexDoubleFromBuffer(kStoreAX, 200).x, 0.0);
    EXPECT_EQ(engine().getcomplexDoubleFromBuffer(kStoreAX, 40000).x, 0.0);
}

using WindowRebuild = AnalysisTest;

TEST_F(WindowRebuild, ReaderKeepsItsTableAndUnknownLetterWeighsZero) {
    const auto held = wind.load();
    ASSERT_TRUE(held);
    const auto before = *held;
    avCount[2] = 3;
    avPeakCount[1] = 4;
    platform::LogCapture capture;
    engine().fftinit(9, 'b');
    EXPECT_EQ(capture.text(), "fftinit\n");
    EXPECT_EQ(*held, before);  // the old table is still whole for whoever loaded it
    EXPECT_EQ(wind.load()->size(), 512u);
    EXPECT_EQ(avCount[2].load(), 0);
    EXPECT_EQ(avPeakCount[1].load(), 0);
    EXPECT_EQ(engine().windReturn(256), windtbl(512, 'b')[256]);
    EXPECT_EQ(engine().windReturn(-1), 0);
    EXPECT_EQ(engine().windReturn(512), 0);

    engine().fftinit(8, 'x');
    EXPECT_FALSE(wind.load());
    EXPECT_EQ(engine().windReturn(3), 0);
    fillChannel(1, 256, [](int) { return 1000; });
    engine().getDataToBuffer(0, 256, 0);
    EXPECT_EQ(magnitude(kStoreA, 3), 0.0);
}

TEST_F(WindowRebuild, TableShorterThanTheTransformWeighsTheRestWithZero) {
    // The size changed but the table was not rebuilt yet: no read past the table.
    fillChannel(1, 600, [](int) { return 1000; });
    fftp = 512;
    engine().getDataToBuffer(0, 600, 0);
    EXPECT_NE(magnitude(kStoreA, 255), 0.0);
    EXPECT_EQ(magnitude(kStoreA, 256), 0.0);
    EXPECT_EQ(magnitude(kStoreA, 511), 0.0);
    engine().getAndfftA(600, 0, 0);
    EXPECT_TRUE(std::isfinite(magnitude(kStoreA, 3)));
}

TEST_F(WindowRebuild, RebuildsFromAnotherThreadDuringSteps) {
    // A port thread rebuilds the tables while the main thread steps and a worker reads
    // the spectra: the step keeps the table it loaded, readers never see a torn value.
    fillChannel(1, 600, [](int i) { return 500 * std::sin(0.2 * i); });
    std::atomic<bool> done{false};
    std::thread rebuilder([&] {
        for (int i = 0; !done; ++i) engine().fftinit(8 + (i % 2), i % 3 == 0 ? 'b' : 'n');
    });
    std::thread reader([&] {
        double sum = 0.0;
        while (!done) {
            sum += engine().getcomplexDoubleFromBuffer(kStoreA, 10).x + engine().CoherenceM(256, 10) +
                   peakFFTA[0].value.load();
        }
        EXPECT_TRUE(std::isfinite(sum));
    });
    for (int i = 0; i < 300; ++i) {
        fftp = (i % 2 == 0) ? 256 : 512;
        engine().getAndfftA(600, 0, 0);
        engine().getDataToBufferX(0, 600);
        getARawwave(600);
    }
    done = true;
    rebuilder.join();
    reader.join();
    EXPECT_TRUE(std::isfinite(magnitude(kStoreA, 10)));
}

}  // namespace
