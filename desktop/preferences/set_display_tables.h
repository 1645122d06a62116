#pragma once
// The display pane's families as tables: what each row's control is called (its outlet),
// the value it sets and, for popups, its items. The pane's setters and its interface both
// read them. Main thread only.
#include <cstddef>

#include "desktop/preferences/SetDisplay.h"

namespace displaypane {

struct SwitchRow {
    const char* outlet;
    int* global;
    const char* title;
};
struct ValuePopupRow {
    const char* outlet;
    int* index;  // what the popup selects
    const char* const* items;
    size_t count;
    void (*apply)(int index);  // the value the displays read, from the index
};
struct SizeRow {
    const char* outlet;
    int* global;
};
struct MaterialRow {
    const char* outlet;
    int* shown;   // what the popup selects when the pane loads
    int* preset;  // the preset the displays read
};
struct ModeRow {
    const char* outlet;
    int* global;
    const char* cells[4];
};
struct RampRow {
    const char* name;
    float* value;
    int* mode;
    float defaultValue;
    float maximum;  // typed values are kept within 0..maximum
    const char* slider;
    const char* field;
    const char* display;
    const char* popup;
    const char* notification;
    const char* const* animationItems;
};
struct HeldColorRow {
    const char* outlet;
    float* first;
    float* second;  // or null
};
struct AlphaRow {
    const char* field;
    const char* display;
    const char* title;
    void (*send)(float alpha);  // to the window kind's controller, or null
    const char* trace;          // printed with the value, or null
};

extern const SwitchRow kSwitches[SetDisplay::kSwitchCount];
extern const ValuePopupRow kValuePopups[SetDisplay::kValuePopupCount];
extern const SizeRow kSizes[SetDisplay::kSizePopupCount];
extern const char* const* const kSizeItemList;
extern const size_t kSizeItemCount;
extern const char* const kMaterialItems[14];  // 13 items, then null
extern const MaterialRow kMaterials[SetDisplay::kMaterialPopupCount];
extern const ModeRow kModes[SetDisplay::kModeCount];
extern const RampRow kRamps[SetDisplay::kRampCount];
extern const size_t kAnimationItemCount;
extern const HeldColorRow kHeldColors[SetDisplay::kHeldColorCount];
extern const AlphaRow kAlphas[SetDisplay::kAlphaCount];

}  // namespace displaypane
