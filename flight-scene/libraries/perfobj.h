#pragma once
// The pose object the renderer hands to the flight functions: they write the pose into
// `vdata` and leave `flags` to the renderer.
struct perfobj_t {
    unsigned int* flags;
    float* vdata;
};
