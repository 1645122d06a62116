// Writes a bundle's manifest.ttl and NAME.ttl from the unit's own tables: the parameters
// (with their value names and units), the stereo audio ports and the factory presets.
//
//   lorix_ttl BUNDLE_DIR URI NAME BINARY
#include <cstdio>
#include <fstream>
#include <string>

#include "platform/au/au_lv2.h"
#include "plugin/level_observer.h"
#include "plugin/lorix.h"

// The generator runs no audio and hears no levels.
namespace AMNotificationObserve {
std::atomic<float> gainX{0.0f};
std::atomic<int32_t> BSChannel{0};
void AddXeloNotificationObserverX() {}
void RemoveXeloNotificationObserverX() {}
}  // namespace AMNotificationObserve

using namespace platform::au;

namespace {

std::string quoted(const std::string& s) {
    std::string q = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\') q += '\\';
        q += c;
    }
    return q + "\"";
}

std::string number(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.6g", static_cast<double>(v));
    std::string s = buf;
    if (s.find_first_of(".e") == std::string::npos) s += ".0";
    return s;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: lorix_ttl BUNDLE_DIR URI NAME BINARY\n");
        return 2;
    }
    const std::string dir = argv[1], uri = argv[2], name = argv[3], binary = argv[4];
    LORIX_NAME unit(48000);
    const uint32_t n = unit.ParameterCount();
    std::vector<AUPreset> presets;
    unit.GetPresets(&presets);

    std::ofstream manifest(dir + "/manifest.ttl");
    manifest << "@prefix lv2: <http://lv2plug.in/ns/lv2core#> .\n"
                "@prefix pset: <http://lv2plug.in/ns/ext/presets#> .\n"
                "@prefix rdfs: <http://www.w3.org/2000/01/rdf-schema#> .\n\n"
             << "<" << uri << "> a lv2:Plugin ;\n    lv2:binary <" << binary << "> ;\n    rdfs:seeAlso <" << name
             << ".ttl> .\n";
    for (const auto& p : presets)
        manifest << "\n<" << uri << "#preset" << p.presetNumber << "> a pset:Preset ;\n    lv2:appliesTo <" << uri
                 << "> ;\n    rdfs:seeAlso <" << name << ".ttl> .\n";

    std::ofstream ttl(dir + "/" + name + ".ttl");
    ttl << "@prefix doap: <http://usefulinc.com/ns/doap#> .\n"
           "@prefix lv2: <http://lv2plug.in/ns/lv2core#> .\n"
           "@prefix pprops: <http://lv2plug.in/ns/ext/port-props#> .\n"
           "@prefix pset: <http://lv2plug.in/ns/ext/presets#> .\n"
           "@prefix rdf: <http://www.w3.org/1999/02/22-rdf-syntax-ns#> .\n"
           "@prefix rdfs: <http://www.w3.org/2000/01/rdf-schema#> .\n"
           "@prefix units: <http://lv2plug.in/ns/extensions/units#> .\n\n"
        << "<" << uri << "> a lv2:Plugin, lv2:ModulatorPlugin ;\n    doap:name " << quoted(name) << " ;\n"
        << "    lv2:minorVersion " << ((unit.Version() >> 8) & 0xff) << " ;\n    lv2:microVersion "
        << (unit.Version() & 0xff) << " ;\n    lv2:optionalFeature lv2:hardRTCapable ;\n    lv2:port";
    std::vector<std::string> symbols;
    for (uint32_t i = 0; i < n; ++i) {
        AudioUnitParameterInfo info;
        unit.GetParameterInfo(kAudioUnitScope_Global, i, info);
        symbols.push_back(lv2Symbol(info.cfNameString));
        ttl << (i ? " ,\n" : "\n") << "    [\n        a lv2:InputPort, lv2:ControlPort ;\n        lv2:index " << i
            << " ; lv2:symbol " << quoted(symbols.back()) << " ; lv2:name " << quoted(info.cfNameString)
            << " ;\n        lv2:default " << number(info.defaultValue) << " ; lv2:minimum " << number(info.minValue)
            << " ; lv2:maximum " << number(info.maxValue);
        if (info.unit == kAudioUnitParameterUnit_Hertz) ttl << " ;\n        units:unit units:hz";
        if (info.unit == kAudioUnitParameterUnit_Percent) ttl << " ;\n        units:unit units:pc";
        if (info.flags & kAudioUnitParameterFlag_DisplayLogarithmic) ttl << " ;\n        lv2:portProperty pprops:logarithmic";
        std::vector<std::string> names;
        if (unit.GetParameterValueStrings(kAudioUnitScope_Global, i, &names) == noErr) {
            ttl << " ;\n        lv2:portProperty lv2:integer, lv2:enumeration ;\n        lv2:scalePoint";
            for (size_t v = 0; v < names.size(); ++v)
                ttl << (v ? " ," : "") << "\n            [ rdfs:label " << quoted(names[v]) << " ; rdf:value "
                    << number(info.minValue + static_cast<float>(v)) << " ]";
        }
        ttl << "\n    ]";
    }
    for (uint32_t a = 0; a < 4; ++a)
        ttl << " ,\n    [\n        a lv2:" << (a < 2 ? "InputPort" : "OutputPort") << ", lv2:AudioPort ;\n"
            << "        lv2:index " << n + a << " ; lv2:symbol " << quoted(kLv2AudioSymbols[a]) << " ; lv2:name "
            << quoted(std::string(a < 2 ? "In " : "Out ") + (a % 2 ? "Right" : "Left")) << "\n    ]";
    ttl << " .\n";
    for (const auto& p : presets) {
        unit.NewFactoryPresetSet(p);
        ttl << "\n<" << uri << "#preset" << p.presetNumber << "> a pset:Preset ;\n    lv2:appliesTo <" << uri
            << "> ;\n    rdfs:label " << quoted(p.presetName) << " ;\n    lv2:port";
        for (uint32_t i = 0; i < n; ++i)
            ttl << (i ? " ," : "") << "\n        [ lv2:symbol " << quoted(symbols[i]) << " ; pset:value "
                << number(unit.GetParameter(i)) << " ]";
        ttl << " .\n";
    }
    return manifest && ttl ? 0 : 1;
}
