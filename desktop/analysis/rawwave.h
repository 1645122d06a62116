#pragma once
// Raw-wave extraction for the wave displays: the newest fftp samples of a channel,
// weighted, scaled and optionally DC-corrected and auto-scaled into datarawA..datarawE
// (analysis/globals.h), with the peak-to-peak value in ARawwavePP..ERawwavePP.
// Main thread only.
void getARawwave(int position);
void getBRawwave(int position);
void getDRawwave(int position);
void getERawwave(int position);
