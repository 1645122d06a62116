#include "desktop/display-kit/model_loader.h"

#include <GL/gl.h>

#include <bit>
#include <cstdio>
#include <cstring>

#include "desktop/display-kit/globals.h"
#include "platform/foundation/log.h"
#include "platform/paths/paths.h"

uint16_t ConvertEndianus(uint16_t value) {
    if constexpr (std::endian::native == std::endian::big)
        return static_cast<uint16_t>((value >> 8) | (value << 8));
    return value;
}

uint32_t ConvertEndianul(uint32_t value) {
    if constexpr (std::endian::native == std::endian::big)
        return (value >> 24) | ((value >> 8) & 0xFF00u) | ((value << 8) & 0xFF0000u) | (value << 24);
    return value;
}

float ConvertEndianf(float value) {
    return std::bit_cast<float>(ConvertEndianul(std::bit_cast<uint32_t>(value)));
}

long filelength(int fd) {
    long length = platform::paths::fileLength(fd);
    if (length < 0) return -1;
    platform::logf("Lfile_buffer.st_size = %d\n", static_cast<int>(length));
    return length;
}

namespace {

constexpr long kChunkHeader = 6;

// Little-endian reads that report a short file.
bool read16(FILE* f, uint16_t& out) {
    uint16_t v;
    if (std::fread(&v, 2, 1, f) != 1) return false;
    out = ConvertEndianus(v);
    return true;
}
bool read32(FILE* f, uint32_t& out) {
    uint32_t v;
    if (std::fread(&v, 4, 1, f) != 1) return false;
    out = ConvertEndianul(v);
    return true;
}
bool readFloat(FILE* f, float& out) {
    float v;
    if (std::fread(&v, 4, 1, f) != 1) return false;
    out = ConvertEndianf(v);
    return true;
}

// A list of `count` entries of `size` bytes: the first `capacity` are read, the rest
// stepped over. False when the file ends first.
template <class ReadOne>
bool readList(FILE* f, unsigned count, int capacity, long size, ReadOne readOne) {
    unsigned kept = std::min(count, static_cast<unsigned>(capacity));
    for (unsigned i = 0; i < kept; ++i)
        if (!readOne(i)) return false;
    if (count > kept) return std::fseek(f, static_cast<long>(count - kept) * size, SEEK_CUR) == 0;
    return true;
}

}  // namespace

char Load3DS(obj_type_ptr object, const char* filename) {
    FILE* f = std::fopen(filename, "rb");
    if (!f) return 0;
    for (;;) {
        long at = std::ftell(f);
        long length = filelength(fileno(f));
        if (at < 0 || length < 0 || at >= length) break;
        uint16_t id = 0;
        uint32_t chunkLength = 0;
        if (length - at < kChunkHeader || !read16(f, id) || !read32(f, chunkLength)) break;
        platform::logf("Load3DS filelength l_chunk_id=%0x\n", id);
        // A chunk shorter than its header or running past the end ends the walk.
        if (chunkLength < kChunkHeader || static_cast<long>(chunkLength) > length - at) break;
        bool ok = true;
        switch (id) {
            case 0x4d4d:  // main chunk
            case 0x3d3d:  // 3D editor
            case 0x4100:  // triangular mesh
                break;
            case 0x4000: {  // object block: the name, then the object's chunks
                int i = 0, c = 0;
                while ((c = std::fgetc(f)) != EOF && c != 0)
                    if (i < static_cast<int>(sizeof object->name) - 1)
                        object->name[i++] = static_cast<char>(c);
                object->name[i] = '\0';
                ok = c != EOF;
                break;
            }
            case 0x4110: {  // vertex list
                uint16_t count = 0;
                ok = read16(f, count);
                if (!ok) break;
                object->vertices_qty = std::min<int>(count, MAX_VERTICES);
                ok = readList(f, count, MAX_VERTICES, 12, [&](unsigned i) {
                    vertex_type& v = object->vertex[i];
                    return readFloat(f, v.x) && readFloat(f, v.y) && readFloat(f, v.z);
                });
                break;
            }
            case 0x4120: {  // face list; its own chunks follow as chunks of their own
                uint16_t count = 0;
                ok = read16(f, count);
                if (!ok) break;
                int kept = 0;
                ok = readList(f, count, MAX_POLYGONS, 8, [&](unsigned) {
                    polygon_type p{};
                    uint16_t flags = 0;
                    if (!read16(f, p.a) || !read16(f, p.b) || !read16(f, p.c) || !read16(f, flags))
                        return false;
                    // A face naming a vertex the model does not hold is dropped.
                    if (p.a < object->vertices_qty && p.b < object->vertices_qty &&
                        p.c < object->vertices_qty)
                        object->polygon[kept++] = p;
                    return true;
                });
                object->polygons_qty = kept;
                break;
            }
            case 0x4140: {  // mapping coordinates
                uint16_t count = 0;
                ok = read16(f, count);
                if (!ok) break;
                ok = readList(f, count, MAX_VERTICES, 8, [&](unsigned i) {
                    return readFloat(f, object->mapcoord[i].u) && readFloat(f, object->mapcoord[i].v);
                });
                break;
            }
            default: ok = std::fseek(f, static_cast<long>(chunkLength) - kChunkHeader, SEEK_CUR) == 0; break;
        }
        if (!ok) break;
    }
    std::fclose(f);
    return 1;
}

double get_scale(obj_type_ptr object) {
    float largest = 0;
    int count = std::clamp(object->polygons_qty, 0, MAX_POLYGONS);
    for (int i = 0; i < count; ++i) {
        const polygon_type& p = object->polygon[i];
        for (uint16_t corner : {p.a, p.b, p.c}) {
            if (corner >= MAX_VERTICES) continue;
            const vertex_type& v = object->vertex[corner];
            for (float c : {v.x, v.y, v.z})
                if (c > largest) largest = c;
        }
    }
    return largest > 0 ? 1.0 / largest : 1.0;
}

// ---- The model object --------------------------------------------------------------------

AM3dsloader& AM3dsloader::sharedAM3dsloader() {
    static AM3dsloader* shared = [] {
        auto* loader = new AM3dsloader();
        loader->init();
        return loader;
    }();
    return *shared;
}

AM3dsloader::AM3dsloader() : _object(std::make_unique<obj_type>()) {
    std::memset(_object.get(), 0, sizeof(obj_type));
}

void AM3dsloader::init() {
    platform::logText("AM3dsloder init\n");
    inputScale = 1.0;
    _fnCheck();
    inputX = inputY = inputZ = 0;
    inputRX = inputRY = inputRZ = 0;
}

void AM3dsloader::_fnCheck() {
    auto path = platform::paths::resourcePath("spaceship", "3DS", "Models");
    std::string text = path ? path->string() : std::string();
    platform::logf("input3DSFilePath = %s\n", path ? text.c_str() : "(null)");
    if (!path) return;
    if (_object_fn.empty() || text != _object_fn) {
        _object_fn = text;
        _load3DSFile();
    }
}

void AM3dsloader::_load3DSFile() {
    _object->polygons_qty = 0;
    Load3DS(_object.get(), _object_fn.c_str());
    _object_scale = get_scale(_object.get());
    platform::logf("_load3DSFile _object_scale=%f\n", _object_scale);
}

void AM3dsloader::_drawGL() {
    glPushMatrix();
    glTranslated(inputX, inputY, inputZ);
    glRotated(inputRX, 1, 0, 0);
    glRotated(inputRY, 0, 1, 0);
    glRotated(inputRZ, 0, 0, 1);
    double s = inputScale * _object_scale;
    glScaled(s, s, s);
    glBegin(GL_TRIANGLES);
    const obj_type& o = *_object;
    for (int i = 0; i < o.polygons_qty; ++i)
        for (uint16_t corner : {o.polygon[i].a, o.polygon[i].b, o.polygon[i].c}) {
            glTexCoord2f(o.mapcoord[corner].u, o.mapcoord[corner].v);
            glVertex3f(o.vertex[corner].x, o.vertex[corner].y, o.vertex[corner].z);
        }
    glEnd();
    glPopMatrix();
}

bool AM3dsloader::executeAX() {
    _fnCheck();
    _drawGL();
    return true;
}

void AM3dsloader::timerFired() {
    if (loopN > 100) loopN = 0;
    outputX1 = loopN / 3.0;
    ++loopN;
}

void AM3dsloader::cleanup() {
    if (timer) timer->invalidate();
    timer.reset();
}
