// Writes the LV2 bundle's description from the effect's own tables:
// manifest.ttl, dualfilter.ttl (the plug-in and its ports) and presets.ttl
// (the factory bank's programs).
//   make-lv2-turtle <bundle dir> <factory.fxb> <binary file name>
#include "DualFilterProgram.h"
#include "Lv2Effect.h"
#include "Lv2Uris.h"
#include "ParameterChoices.h"
#include "PortLayout.h"
#include "PortNames.h"
#include "PortValues.h"
#include "PresetFile.h"
#include "StateChunk.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <variant>

namespace {

// Prefixes hold only within one Turtle document, so each of the three files starts with this same
// block.
const char* const kPrefixes = R"(@prefix atom: <http://lv2plug.in/ns/ext/atom#> .
@prefix bufsz: <http://lv2plug.in/ns/ext/buf-size#> .
@prefix doap: <http://usefulinc.com/ns/doap#> .
@prefix lv2: <http://lv2plug.in/ns/lv2core#> .
@prefix midi: <http://lv2plug.in/ns/ext/midi#> .
@prefix opts: <http://lv2plug.in/ns/ext/options#> .
@prefix pset: <http://lv2plug.in/ns/ext/presets#> .
@prefix rdf: <http://www.w3.org/1999/02/22-rdf-syntax-ns#> .
@prefix rdfs: <http://www.w3.org/2000/01/rdf-schema#> .
@prefix state: <http://lv2plug.in/ns/ext/state#> .
@prefix time: <http://lv2plug.in/ns/ext/time#> .
@prefix ui: <http://lv2plug.in/ns/extensions/ui#> .
@prefix urid: <http://lv2plug.in/ns/ext/urid#> .

)";

// A decimal that reads back as the same 32-bit float.
std::string number(float value)
{
    // Nine significant digits are enough to tell any two 32-bit floats apart: 0.1f is written as
    // 0.100000001.
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
    std::string result = text;
    // 1.0f prints as 1 and becomes 1.0, while 0.5 and 1e-05 already contain a point or an exponent
    // and stay as they are.
    if (result.find_first_of(".e") == std::string::npos)
        result += ".0"; // a decimal, not an integer literal
    return result;
}

// Makes a Turtle string literal: quotes and backslashes get a backslash in front, and control
// characters below 0x20 are dropped, because a raw line break would end the short form of the
// literal. The cast to unsigned keeps the bytes of UTF-8 letters, which may be negative as plain
// char.
std::string quoted(const std::string& text)
{
    std::string result = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\')
            result += '\\';
        if (static_cast<unsigned char>(c) >= 0x20)
            result += c;
    }
    return result + "\"";
}

// Numbered as the programs are (and the program port, and MIDI's program notes from 36 on).
std::string presetUri(int32_t program)
{
    // Both the manifest and presets.ttl take their preset names from here; a host joins the two
    // descriptions by this URI, so they have to match exactly.
    return std::string(kPluginUri) + ":preset:" + std::to_string(program);
}

// Writes one port as a blank node, without a separator; pluginDescription puts the commas between
// ports. Channel 0 gives in_left or out_left, and any other channel the right side.
void writeAudioPort(std::ostream& out, uint32_t index, bool input, int channel)
{
    const char* side = channel == 0 ? "left" : "right";
    const char* sideName = channel == 0 ? "Left" : "Right";
    out << "[\n    a lv2:" << (input ? "InputPort" : "OutputPort") << " , lv2:AudioPort ;\n"
        << "    lv2:index " << index << " ;\n"
        << "    lv2:symbol \"" << (input ? "in_" : "out_") << side << "\" ;\n"
        << "    lv2:name \"" << sideName << (input ? " in" : " out") << "\"\n  ]";
}

// The index and symbol come from the same functions for every parameter, and presetsDescription
// uses the same symbol, which is how a preset value finds its port.
void writeControlPort(std::ostream& out, int32_t parameter)
{
    const ParameterRecord& record = kParameters[parameter];
    out << "[\n    a lv2:InputPort , lv2:ControlPort ;\n"
        << "    lv2:index " << controlPortOf(parameter) << " ;\n"
        << "    lv2:symbol \"" << portSymbol(parameter) << "\" ;\n"
        << "    lv2:name " << quoted(portName(parameter)) << " ;\n"
        << "    lv2:default " << number(portDefault(record)) << " ;\n"
        << "    lv2:minimum " << number(portMinimum(record)) << " ;\n"
        << "    lv2:maximum " << number(portMaximum(record));
    // The maximum above is left without a terminator, so each kind that adds properties starts
    // with its own semicolon, and a fraction can add nothing and still close correctly.
    switch (portKindOf(record)) {
    case PortKind::toggle: out << " ;\n    lv2:portProperty lv2:toggled"; break;
    case PortKind::program: out << " ;\n    lv2:portProperty lv2:integer"; break;
    case PortKind::choice: {
        // Each choice becomes a scale point whose value is its position, 0.0 for the first and 1.0
        // for the second. They form one comma-separated list after a single lv2:scalePoint, so
        // there must be at least one choice.
        const ParameterChoices choices = choicesOf(record);
        out << " ;\n    lv2:portProperty lv2:integer , lv2:enumeration ;\n    lv2:scalePoint";
        for (int32_t i = 0; i < choices.count; ++i)
            out << (i ? " ,\n      " : " ") << "[ rdfs:label " << quoted(choices.name(i)) << " ; rdf:value "
                << number(static_cast<float>(i)) << " ]";
        break;
    }
    case PortKind::fraction: break;
    }
    out << "\n  ]";
}

// The symbol and name go out as they stand, without quoted(), so the meter table must hold no
// quotes or backslashes.
void writeMeterPort(std::ostream& out, uint32_t index, const MeterPort& meter)
{
    out << "[\n    a lv2:OutputPort , lv2:ControlPort ;\n"
        << "    lv2:index " << index << " ;\n"
        << "    lv2:symbol \"" << meter.symbol << "\" ;\n"
        << "    lv2:name \"" << meter.name << "\" ;\n"
        << "    lv2:default 0.0 ;\n    lv2:minimum 0.0 ;\n    lv2:maximum 1.0\n  ]";
}

// Builds one Turtle statement whose lv2:port list holds the audio inputs, audio outputs, event
// port, meters and controls. The audio loops write a comma after each port because the event port
// always follows; the later loops write it before, so the list ends without one.
std::string pluginDescription()
{
    std::ostringstream out;
    out << kPrefixes << "<" << kPluginUri << ">\n"
        << "  a lv2:Plugin , lv2:FilterPlugin ;\n"
        << "  doap:name \"DualFilter\" ;\n"
        << "  rdfs:comment \"Two filter units, 15 filter types each, in series or in parallel, with LFOs, "
           "envelope followers, drawn free envelopes, drive and a limiter.\" ;\n"
        << "  lv2:minorVersion 0 ;\n  lv2:microVersion 2 ;\n"
        << "  lv2:optionalFeature lv2:hardRTCapable , urid:map , opts:options ;\n"
        << "  opts:supportedOption bufsz:nominalBlockLength , bufsz:maxBlockLength ;\n"
        << "  lv2:extensionData state:interface ;\n"
        << "  lv2:port ";
    for (int channel = 0; channel < 2; ++channel) {
        writeAudioPort(out, kAudioInPorts[channel], true, channel);
        out << " , ";
    }
    for (int channel = 0; channel < 2; ++channel) {
        writeAudioPort(out, kAudioOutPorts[channel], false, channel);
        out << " , ";
    }
    // The optional connection lets a host leave this port unconnected, so the effect must run
    // without it.
    out << "[\n    a lv2:InputPort , atom:AtomPort ;\n"
        << "    atom:bufferType atom:Sequence ;\n"
        << "    atom:supports midi:MidiEvent , time:Position ;\n"
        << "    lv2:designation lv2:control ;\n"
        << "    lv2:portProperty lv2:connectionOptional ;\n"
        << "    lv2:index " << kEventsPort << " ;\n"
        << "    lv2:symbol \"events\" ;\n"
        << "    lv2:name \"MIDI and transport\"\n  ]";
    // A meter's index is its place in kMeterPorts counted from kFirstMeterPort, so reordering that
    // table renumbers the ports.
    for (size_t i = 0; i < std::size(kMeterPorts); ++i) {
        out << " , ";
        writeMeterPort(out, kFirstMeterPort + static_cast<uint32_t>(i), kMeterPorts[i]);
    }
    for (int32_t parameter : kControlPortParameters) {
        out << " , ";
        writeControlPort(out, parameter);
    }
    out << " .\n";
    return out.str();
}

// Writes one preset per program of the bank, with a value for each control port whose parameter is
// stored in a program.
std::string presetsDescription(const BankState& bank)
{
    std::ostringstream out;
    out << kPrefixes;
    for (int32_t i = 0; i < kNumPrograms; ++i) {
        const DualFilterProgram& program = bank.programs[static_cast<size_t>(i)];
        char name[kProgramNameSize];
        loadProgramName(program, name);
        out << "<" << presetUri(i) << ">\n  a pset:Preset ;\n  lv2:appliesTo <" << kPluginUri << "> ;\n"
            << "  rdfs:label " << quoted(name) << " ;\n  lv2:port";
        // A flag and not the loop position decides the separator, since the first parameters may
        // be skipped as not stored.
        bool first = true;
        for (int32_t parameter : kControlPortParameters) {
            const ParameterRecord& record = kParameters[parameter];
            if (!isStored(record))
                continue;
            // The stored value is converted to the port's own scale first, the one
            // writeControlPort declares its range in.
            out << (first ? " " : " ,\n    ") << "[ lv2:symbol \"" << portSymbol(parameter) << "\" ; pset:value "
                << number(portValueOf(record, loadValue(program, record))) << " ]";
            first = false;
        }
        out << " .\n\n";
    }
    return out.str();
}

// The panel needs the instance itself: a host without instance access falls
// back to its own controls for the ports.
std::string manifest(const std::string& binary, const std::string& uiBinary)
{
    std::ostringstream out;
    out << kPrefixes << "<" << kPluginUri << ">\n  a lv2:Plugin ;\n  lv2:binary <" << binary << "> ;\n";
    // Without a UI binary neither the link here nor the block describing the UI is written, so the
    // manifest never points to a UI it does not describe.
    if (!uiBinary.empty())
        out << "  ui:ui <" << kUiUri << "> ;\n";
    out << "  rdfs:seeAlso <dualfilter.ttl> .\n\n";
    if (!uiBinary.empty())
        out << "<" << kUiUri << ">\n  a ui:X11UI ;\n  ui:binary <" << uiBinary << "> ;\n"
            << "  lv2:requiredFeature ui:idleInterface , ui:parent , <http://lv2plug.in/ns/ext/instance-access> ;\n"
            << "  lv2:optionalFeature ui:resize , ui:touch ;\n"
            << "  lv2:extensionData ui:idleInterface .\n\n";
    // A host reads the manifest first, so each preset is announced here with its plug-in, and its
    // label and values are left to presets.ttl.
    for (int32_t i = 0; i < kNumPrograms; ++i)
        out << "<" << presetUri(i) << ">\n  a pset:Preset ;\n  lv2:appliesTo <" << kPluginUri << "> ;\n"
            << "  rdfs:seeAlso <presets.ttl> .\n\n";
    return out.str();
}

// Closes the file before testing it, as buffered text may reach the disk only then. A failed open
// also leaves the stream in a failed state, so the single test covers opening, writing and
// closing.
bool writeFile(const std::filesystem::path& path, const std::string& text)
{
    std::ofstream file(path, std::ios::binary);
    file << text;
    file.close();
    if (!file) {
        std::fprintf(stderr, "make-lv2-turtle: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    // Three arguments are required and the UI binary is optional, which with the program name
    // makes 4 or 5.
    if (argc != 4 && argc != 5) {
        std::fprintf(stderr, "usage: make-lv2-turtle <bundle dir> <factory.fxb> <binary file name> "
                             "[UI binary file name]\n");
        return 2;
    }
    const std::filesystem::path bundle = argv[1];
    const auto loaded = loadPresetFile(argv[2]);
    if (const auto* refusal = std::get_if<PresetFileRefusal>(&loaded)) {
        std::fprintf(stderr, "make-lv2-turtle: %s: %s\n", argv[2], refusal->message.c_str());
        return 1;
    }
    // The bank must be this effect's: its id is the one the effect gives hosts.
    const std::unique_ptr<Lv2Effect> instance = Lv2Effect::create(nullptr);
    if (!instance) {
        std::fprintf(stderr, "make-lv2-turtle: cannot make the effect\n");
        return 1;
    }
    const int32_t uniqueId = instance->effect().getAeffect()->uniqueID;
    // Only a bank chunk is accepted. Any other kind of contents leaves file null, and that ends in
    // the same message as a chunk that cannot be decoded.
    const PresetFileContents contents = readPresetFile(std::get<std::vector<uint8_t>>(loaded), uniqueId);
    const auto* file = std::get_if<BankChunkPreset>(&contents);
    const std::optional<BankState> bank = file ? decodeBank(file->chunk) : std::nullopt;
    if (!bank) {
        std::fprintf(stderr, "make-lv2-turtle: %s holds no bank of this plug-in\n", argv[2]);
        return 1;
    }
    // This overload reports through error instead of throwing. The code is not tested: if the
    // directory could not be made, the first writeFile fails and prints the path. The bank has
    // been read and decoded by now, so a refused one leaves the bundle untouched.
    std::error_code error;
    std::filesystem::create_directories(bundle, error);
    // The files are written in this order and the first failure skips the rest; those already
    // written remain.
    const bool written = writeFile(bundle / "manifest.ttl", manifest(argv[3], argc == 5 ? argv[4] : "")) &&
                         writeFile(bundle / "dualfilter.ttl", pluginDescription()) &&
                         writeFile(bundle / "presets.ttl", presetsDescription(*bank));
    return written ? 0 : 1;
}
