#include "desktop/analysis/AMFFT.h"

#include "platform/foundation/runloop.h"
#include "desktop/analysis/rawwave.h"

struct AMFFT::Impl {};
AMFFT::AMFFT() : impl_(std::make_unique<Impl>()) {}
AMFFT::~AMFFT() = default;
AMFFT& AMFFT::sharedAMFFT() { static AMFFT* e = new AMFFT(); return *e; }
AMFFT& AMFFT::init() { return *this; }
void AMFFT::timerUpdate(platform::Timer* /*timer*/) {  }
complexDouble AMFFT::getcomplexDoubleFromBuffer(int /*type*/, int /*samplepoint*/) const { return {}; }
void AMFFT::putcomplexDoubleToBuffer(int /*type*/, int /*samplepoint*/, double /*inDataX*/) {  }
void AMFFT::getAndfftA(int /*position*/, int /*co*/, int /*bs*/) {  }
void AMFFT::getAndfftB(int /*position*/, int /*co*/, int /*bs*/) {  }
void AMFFT::getAndfftD(int /*position*/, int /*co*/, int /*bs*/) {  }
void AMFFT::getAndfftE(int /*position*/, int /*co*/, int /*bs*/) {  }
void AMFFT::getAndfftASound(int /*position*/, int /*co*/, int /*bs*/) {  }
void AMFFT::getAndfftBSound(int /*position*/, int /*co*/, int /*bs*/) {  }
void AMFFT::getDataToBuffer(int /*type*/, int /*pt*/, int /*co*/) {  }
void AMFFT::dofftJon(complexDouble* /*m*/, complexDouble* /*x*/, int /*co*/, int /*ch*/, int /*fftP*/, int /*sampleSpeed*/, int /*logPower*/) {  }
void AMFFT::doCoherence(int /*c*/) {  }
void AMFFT::getDataToBufferX(int /*type*/, int /*pt*/) {  }
int AMFFT::windReturn(int /*i*/) const { return 0; }
void AMFFT::ACDCfilter(complexDouble* /*inData*/, complexDouble* /*inData2*/, int /*dcCut*/, int /*setDC*/, int /*acCut*/, int /*setACN*/, int /*sampleS*/, int /*fft*/) {  }
void AMFFT::sinwaveSoundTestPower(float /*level*/) {  }
void AMFFT::sinwaveSoundTest(float /*x*/, int /*offsetPoint*/) {  }
void AMFFT::FFTJ(double* /*data*/, int /*point*/) {  }
void AMFFT::RealFFT(double* /*data*/, int /*point*/, int /*ch*/) {  }
void AMFFT::RealFFTobj(double* /*data*/, double* /*power*/, int /*point*/, int /*co*/) {  }
void AMFFT::fftinit(int /*k*/, char /*windowType*/) {  }
void AMFFT::fftinit2(int /*k*/, char /*windowType*/) {  }
double AMFFT::CoherenceM(double /*divisor*/, int /*point*/) { return 0; }
double AMFFT::CoherenceM2(double /*divisor*/, int /*point*/) { return 0; }
double AMFFT::CoherenceM3(double /*divisor*/, int /*point*/) { return 0; }
double AMFFT::CoherenceM4(double /*divisor*/, int /*point*/) { return 0; }
double AMFFT::CoherenceM5(double /*divisor*/, int /*point*/) { return 0; }
double AMFFT::CoherenceM6(double /*divisor*/, int /*point*/) { return 0; }
double AMFFT::CoherenceMSound(double /*divisor*/, int /*point*/) { return 0; }
float AMFFT::peakAVCoherenceBand(int /*pair*/, float /*lowF*/, float /*highF*/, int /*mode*/) { return 0; }
float AMFFT::peakFFTband(int /*source*/, float /*lowF*/, float /*highF*/, int /*mode*/) { return 0; }
void AMFFT::SpectrumPeak(complexDouble* /*data*/, int /*numberOfS*/, double /*lowF*/, double /*highF*/, double& /*peakF*/, double& /*peakV*/) {  }
void AMFFT::Power(complexDouble* /*data*/, int /*numberOfS*/, double /*lowF*/, double /*highF*/, double& /*bandP*/, double& /*percentP*/, double& /*totalP*/) {  }
void AMFFT::MultiPower(double* /*data*/, int /*numberOfS*/, double& /*eyeP*/, double& /*deltaP*/, double& /*thetaP*/, double& /*alphaP*/, double& /*lowbetaP*/, double& /*midbetaP*/, double& /*highbetaP*/, double& /*acP*/, double& /*totalP*/) {  }
void AMFFT::MultiPowerPeak(double* /*data*/, int /*numberOfS*/, double& /*eyeP*/, double& /*deltaP*/, double& /*thetaP*/, double& /*alphaP*/, double& /*lowbetaP*/, double& /*midbetaP*/, double& /*highbetaP*/, double& /*acP*/, double& /*totalP*/) {  }
void AMFFT::MultiPowerPeakNumbers(const double* /*magnitudes*/, int /*numberOfS*/, double& /*eyeP*/, double& /*deltaP*/, double& /*thetaP*/, double& /*alphaP*/, double& /*lowbetaP*/, double& /*midbetaP*/, double& /*highbetaP*/, double& /*acP*/, double& /*totalP*/) {  }
void AMFFT::MultiPowerPercent(double* /*data*/, int /*numberOfS*/, double& /*eyePer*/, double& /*deltaPer*/, double& /*thetaPer*/, double& /*alphaPer*/, double& /*lowbetaPer*/, double& /*midbetaPer*/, double& /*highbetaPer*/, double& /*acPer*/, double& /*totalP*/) {  }
void AMFFT::FFTpackA(double* /*data*/, int /*numberOfS*/, double /*lowF*/, double /*highF*/) {  }
void AMFFT::FFTpackB(double* /*data*/, int /*numberOfS*/, double /*lowF*/, double /*highF*/) {  }
const complexDouble* AMFFT::storeArray(int /*type*/) const { return nullptr; }
void AMFFT::resetForTesting() {  }
float peakFFTbandF() { return 0; }
void Peak(const double*, int, double, double, double& f, double& v) { f = v = 0; }
void PowerNumbers(const double*, int, double, double, double& b, double& p, double& t) { b = p = t = 0; }
void MultiPowerNumbers(const double*, int, double&, double&, double&, double&, double&, double&, double&, double&, double&) {}
void MultiPowerPercentNumbers(const double*, int, double&, double&, double&, double&, double&, double&, double&, double&, double&) {}
int AverageA(const double*, int) { return 0; }
int RMS(const double*, int) { return 0; }
void getARawwave(int) {}
void getBRawwave(int) {}
void getDRawwave(int) {}
void getERawwave(int) {}
