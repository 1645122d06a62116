#pragma once
// What sets one build's serial output apart: how a line on external port 1 ends, whether
// port 1's texts may fall back to the device port, the third rule set, the rule engine's
// form of a value line, the port pane's opening and closing of the output ports and the
// motion panel's commands. The main build's edition is in force until the program entry
// installs another (the sound instances install theirs from desktop/instances).
//
// Main thread installs an edition before any output thread starts (tests: between tests);
// any thread reads it afterwards.

struct SerialOutputEdition {
    // [port 1 lines] sendSerialOutBS writes its text, the chosen line end and then pauses,
    // as one line no other thread's text can enter; sendSerialOutBSX does nothing. Otherwise
    // sendSerialOutBS writes the text alone and sendSerialOutBSX ends the line.
    bool linesEndThemselves;
    // Port 1's texts go to the device port while external port 1 is closed (the user's
    // choice, nothing being recorded).
    bool devicePortFallback;
    // [rules] The third, per-row rule set (suffix switches and texts, "w") and the two
    // number-only value forms.
    bool thirdRuleSet;
    // [engine] A rule's text and its value line go out as two lines (the value line also
    // printed on standard output); otherwise as one line, text followed by the value.
    bool valueLinesApart;
    // [closing] The close of an output port prints "inside closeOutport1." for port 1.
    bool closeSaysInside;
    // [port pane] Port 1 is looked up by its popup index only when the popup changed since
    // the last open (else on every open); the close of ports 1..3 sends the stop command
    // first and leaves the off button disabled; the pane's set-up enables each port's
    // buttons by its open state.
    bool portOneLookedUpOnChange;
    bool stopCommandBeforeClose;
    // The open of port 1 prints "setonSerialOutX fileDescriptor5  ok" (or "... not ok");
    // otherwise every output port's open prints its number and descriptor.
    bool portOneOpenSaysOk;
    // [motion panel] Front and Back send "AHB"/"ALB" and "AHE"/"ALE" (else "color" and
    // "pi3"); Stop sends "ALB", "ALC", "ALD", "ALE" 0.1 s apart and "AHF50000" while
    // flying, clearing the flight (else "off" once).
    bool motionDeviceCommands;
};

// The edition in force.
const SerialOutputEdition& serialOutputEdition();
// Installs an edition; null puts the main build's back.
void setSerialOutputEdition(const SerialOutputEdition* edition);
const SerialOutputEdition& mainSerialOutputEdition();
