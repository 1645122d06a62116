#pragma once
// The .3DS model: one triangle mesh read from the published chunk format, scaled so that
// its largest coordinate becomes 1 and drawn at the position, rotation and scale of the
// input globals. Main thread only.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/foundation/runloop.h"

constexpr int MAX_VERTICES = 8000;
constexpr int MAX_POLYGONS = 8000;

struct vertex_type {
    float x, y, z;
};
struct polygon_type {
    uint16_t a, b, c;
};
struct mapcoord_type {
    float u, v;
};

struct obj_type {
    char name[20];
    int vertices_qty;
    int polygons_qty;  // 0: no model
    vertex_type vertex[MAX_VERTICES];
    polygon_type polygon[MAX_POLYGONS];
    mapcoord_type mapcoord[MAX_VERTICES];
    int id_texture;
};
using obj_type_ptr = obj_type*;

// Reads the file into the record: 0 when it cannot be opened, else 1. Lists longer than
// the record keep their first entries, faces naming a vertex the record does not hold are
// dropped, and a damaged chunk ends the walk.
char Load3DS(obj_type_ptr object, const char* filename);
// 1 / the largest positive coordinate of the triangles' corners, or 1.0 when none.
double get_scale(obj_type_ptr object);
uint16_t ConvertEndianus(uint16_t value);
uint32_t ConvertEndianul(uint32_t value);
float ConvertEndianf(float value);
// The length of an open file from the file system.
long filelength(int fd);

class AM3dsloader {
  public:
    static AM3dsloader& sharedAM3dsloader();
    AM3dsloader();

    // Reads the model the first time and puts the inputs back to the start.
    void init();
    // Reads the model when its resource path is new.
    void _fnCheck();
    void _load3DSFile();
    // The model as textured triangles under the inputs' placement, with the caller's
    // texture, colour and normal.
    void _drawGL();
    bool executeAX();
    void timerFired();
    void cleanup();

    std::string input3DSFilePath;
    std::unique_ptr<obj_type> _object;
    double _object_scale = 1.0;
    std::string _object_fn;  // empty: nothing read yet
    double base = 0;
    std::shared_ptr<platform::Timer> timer;
    int loopN = 0;
};
