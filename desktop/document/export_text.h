#pragma once
// What the export's sections share (not a public header): appending to ExportBuffer at
// currentP, the line prefix, the label part of the column headers, the section titles, the
// channel and pair switches and the sample reads. Main thread only.
#include <cstdint>
#include <string_view>

#include "desktop/document/export_fields.h"

namespace exporttext {

// Appends bytes at currentP (dropping what lies past the end of ExportBuffer).
void save(const char* bytes, int count);
void save(const exportfields::LineBuffer& line);
void save(std::string_view text);

// The prefix of data line i of n columns with tail count c.
void putPrefix(exportfields::LineBuffer& line, int i, int n, int c);
// CR, CR and the labels of the prefix fields that are on.
void putLabelPart(exportfields::LineBuffer& line);

// Section titles of CH1..CH4 ("Left CH1" and CR, CR "Right CH2" CR, ...).
extern const char* const kChannelTitle[4];

// Channel switch of CH1..CH4 (0..3); pair 0 CH1&CH2, 1 CH3&CH4, 2..5 only with all four on.
bool channelOn(int ch);
bool pairOn(int pair);

// Samples from..from+count-1 of record channel 1..4, clamped into the recording as the
// record-buffer accessor reads them.
void readSamples(int channel, int from, int count, int32_t* out);

}  // namespace exporttext
