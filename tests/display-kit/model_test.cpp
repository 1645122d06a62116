// The .3DS model loader: byte fixtures of the chunk format with their expected records,
// and the shipped model loaded and drawn.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

#include "desktop/display-kit/globals.h"
#include "desktop/display-kit/model_loader.h"
#include "platform/foundation/log.h"
#include "platform/quartz/canvas2d.h"
#include "tests/display-kit/gl_fixture.h"
#include "tests/support/screen_run.h"
#include "tests/support/test_output.h"

namespace fs = std::filesystem;

namespace {

using Bytes = std::string;

Bytes u16(unsigned v) { return Bytes{static_cast<char>(v & 0xff), static_cast<char>((v >> 8) & 0xff)}; }
Bytes u32(uint32_t v) { return u16(v & 0xffff) + u16(v >> 16); }
Bytes f32(float v) {
    uint32_t bits;
    std::memcpy(&bits, &v, 4);
    return u32(bits);
}
Bytes chunk(unsigned id, const Bytes& body) {
    return u16(id) + u32(static_cast<uint32_t>(6 + body.size())) + body;
}

Bytes vertices(int count, float scale, unsigned declared = ~0u) {
    Bytes b = u16(declared == ~0u ? static_cast<unsigned>(count) : declared);
    for (int i = 0; i < count; ++i) b += f32(scale * i) + f32(scale * i + 1) + f32(-scale * i);
    return chunk(0x4110, b);
}
Bytes faces(const std::vector<std::array<unsigned, 3>>& list, unsigned declared = ~0u) {
    Bytes b = u16(declared == ~0u ? static_cast<unsigned>(list.size()) : declared);
    for (auto& f : list) b += u16(f[0]) + u16(f[1]) + u16(f[2]) + u16(0);
    return chunk(0x4120, b);
}
Bytes mapping(int count) {
    Bytes b = u16(static_cast<unsigned>(count));
    for (int i = 0; i < count; ++i) b += f32(0.5f) + f32(0.25f * i);
    return chunk(0x4140, b);
}
Bytes object(const Bytes& name, const Bytes& mesh) {
    return chunk(0x4000, name + Bytes(1, '\0') + chunk(0x4100, mesh));
}
Bytes file(const Bytes& objects) {
    return chunk(0x4d4d, chunk(0x0002, u32(3)) + chunk(0x3d3d, chunk(0xafff, "material") + objects));
}

std::string writeFixture(const std::string& name, const Bytes& bytes) {
    std::string path = testOutputPath("display-kit/models", name);
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

std::unique_ptr<obj_type> emptyRecord() {
    auto r = std::make_unique<obj_type>();
    std::memset(r.get(), 0, sizeof(obj_type));
    return r;
}

}  // namespace

TEST(Load3DS, ByteFixtures) {
    struct Case {
        const char* what;
        Bytes bytes;
        std::function<void(const obj_type&)> check;
    };
    std::vector<std::array<unsigned, 3>> tri = {{0, 1, 2}, {2, 3, 0}};
    const Case cases[] = {
        {"two objects: the second's lists overwrite the first's from entry 0",
         file(object("First", vertices(100, 1) + faces(tri) + mapping(100)) +
              object("Second", vertices(50, 2) + faces({{1, 2, 3}}))),
         [](const obj_type& o) {
             EXPECT_STREQ(o.name, "Second");
             EXPECT_EQ(o.vertices_qty, 50);
             EXPECT_EQ(o.polygons_qty, 1);
             EXPECT_EQ(o.vertex[49].x, 98.0f);  // from the second
             EXPECT_EQ(o.vertex[50].x, 50.0f);  // still from the first
             EXPECT_EQ(o.mapcoord[99].v, 0.25f * 99);
         }},
        {"no mapping list", file(object("Ship", vertices(4, 1) + faces(tri))),
         [](const obj_type& o) {
             EXPECT_EQ(o.polygons_qty, 2);
             EXPECT_EQ(o.mapcoord[2].u, 0.0f);
             EXPECT_EQ(o.polygon[1].a, 2);
             EXPECT_EQ(o.vertex[3].y, 4.0f);
             EXPECT_EQ(o.vertex[3].z, -3.0f);
         }},
        {"a five-letter name fills six bytes", file(object("Wings", vertices(4, 1) + faces(tri))),
         [](const obj_type& o) {
             EXPECT_EQ(std::memcmp(o.name, "Wings\0", 6), 0);
             EXPECT_EQ(o.name[6], 0);
             EXPECT_EQ(o.vertices_qty, 4);
         }},
        {"a name of 20 or more is cut to 19",
         file(object("ABCDEFGHIJKLMNOPQRSTUVWXYZ", vertices(4, 1) + faces(tri))),
         [](const obj_type& o) {
             EXPECT_STREQ(o.name, "ABCDEFGHIJKLMNOPQRS");
             EXPECT_EQ(o.vertices_qty, 4);  // read on after the whole name
             EXPECT_EQ(o.polygons_qty, 2);
         }},
        {"unknown chunks are skipped by their length",
         file(object("Odd", chunk(0x1234, Bytes(37, 'x')) + vertices(4, 1) + chunk(0x4130, "mat\0" + u16(0)) +
                                faces(tri))),
         [](const obj_type& o) {
             EXPECT_EQ(o.vertices_qty, 4);
             EXPECT_EQ(o.polygons_qty, 2);
         }},
        {"a face naming a missing vertex is dropped",
         file(object("Holes", vertices(4, 1) + faces({{0, 1, 2}, {1, 2, 4}, {3, 2, 1}}))),
         [](const obj_type& o) {
             EXPECT_EQ(o.polygons_qty, 2);
             EXPECT_EQ(o.polygon[1].a, 3);
         }},
        {"a chunk shorter than its header ends the walk",
         file(object("Short", vertices(4, 1))) + u16(0x4120) + u32(3) + faces(tri),
         [](const obj_type& o) {
             EXPECT_EQ(o.vertices_qty, 4);
             EXPECT_EQ(o.polygons_qty, 0);
         }},
        {"a chunk running past the end ends the walk",
         file(object("Long", vertices(4, 1))) + u16(0x4120) + u32(5000) + u16(1),
         [](const obj_type& o) {
             EXPECT_EQ(o.vertices_qty, 4);
             EXPECT_EQ(o.polygons_qty, 0);
         }},
        {"a list longer than the file stops at its end",
         file(object("Cut", vertices(4, 1) + faces(tri))).substr(0, 60),
         [](const obj_type& o) {
             EXPECT_LE(o.vertices_qty, 4);
             EXPECT_EQ(o.polygons_qty, 0);
         }},
        {"counts above 8000 keep the first 8000",
         file(object("Big", vertices(8100, 0.5f) + faces({{0, 1, 7999}, {0, 1, 8050}}, 2) + mapping(8100))),
         [](const obj_type& o) {
             EXPECT_EQ(o.vertices_qty, 8000);
             EXPECT_EQ(o.vertex[7999].x, 0.5f * 7999);
             EXPECT_EQ(o.polygons_qty, 1);  // the face naming vertex 8050 is dropped
             EXPECT_EQ(o.mapcoord[7999].v, 0.25f * 7999);
         }},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto record = emptyRecord();
        platform::LogCapture log;  // the chunk trace lines
        EXPECT_EQ(
            Load3DS(record.get(), writeFixture("fixture" + std::to_string(n++) + ".3DS", c.bytes).c_str()),
            1);
        c.check(*record);
        EXPECT_NE(log.text().find("Load3DS filelength l_chunk_id=4d4d\n"), std::string::npos);
        EXPECT_NE(log.text().find("Lfile_buffer.st_size = "), std::string::npos);
    }
    auto record = emptyRecord();
    EXPECT_EQ(Load3DS(record.get(), "/nonexistent/model.3DS"), 0);
}

TEST(Load3DS, ScaleFromTheLargestPositiveCoordinate) {
    auto r = emptyRecord();
    r->vertices_qty = 3;
    r->polygons_qty = 1;
    r->polygon[0] = {0, 1, 2};
    r->vertex[0] = {-10, 50, 3};
    r->vertex[1] = {20, -60, 0};
    EXPECT_DOUBLE_EQ(get_scale(r.get()), 1.0 / 50);
    r->vertex[0] = {-10, -50, -3};
    r->vertex[1] = {-20, -60, 0};
    EXPECT_DOUBLE_EQ(get_scale(r.get()), 1.0);
    r->polygons_qty = 0;
    EXPECT_DOUBLE_EQ(get_scale(r.get()), 1.0);
}

using ShippedModel = GLContextTest;

TEST_F(ShippedModel, LoadsOnceAndDraws) {
    AM3dsloader loader;
    {
        platform::LogCapture log;
        loader.init();
        EXPECT_EQ(log.text().rfind("AM3dsloder init\ninput3DSFilePath = ", 0), 0u);
        EXPECT_NE(log.text().find("spaceship.3DS\n"), std::string::npos);
        EXPECT_NE(log.text().find("_load3DSFile _object_scale=0.020000\n"), std::string::npos);
    }
    EXPECT_STREQ(loader._object->name, "Spaceship");
    EXPECT_GT(loader._object->polygons_qty, 20);
    EXPECT_DOUBLE_EQ(loader._object_scale, 0.02);
    EXPECT_EQ(inputScale, 1.0);
    {
        platform::LogCapture log;
        loader.init();  // the same path: nothing read again
        EXPECT_EQ(log.text().find("_load3DSFile"), std::string::npos);
    }

    // Drawn as textured triangles, scaled so the largest coordinate is 1 x inputScale.
    inputScale = 2;
    std::vector<GLfloat> buffer(1 << 16);
    glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_3D, buffer.data());
    glRenderMode(GL_FEEDBACK);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-32, 32, -32, 32, -32, 32);
    glViewport(0, 0, 64, 64);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    loader._drawGL();
    GLint n = glRenderMode(GL_RENDER);
    int triangles = 0;
    float largestX = -1e9f;
    for (GLint i = 0; i < n;) {
        if (static_cast<GLint>(buffer[static_cast<size_t>(i)]) != GL_POLYGON_TOKEN) break;
        GLint count = static_cast<GLint>(buffer[static_cast<size_t>(i + 1)]);
        ++triangles;
        for (GLint v = 0; v < count; ++v)
            largestX = std::max(largestX, buffer[static_cast<size_t>(i + 2 + v * 3)] - 32);
        i += 2 + count * 3;
    }
    EXPECT_EQ(triangles, loader._object->polygons_qty);
    EXPECT_NEAR(largestX, 2.0f, 1e-4);  // the nose at x 50, times 0.02, times 2
    inputScale = 1;

    // A look at it: edges of the triangles, turned by the inputs.
    context_->resize(240, 240);
    glViewport(0, 0, 240, 240);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-1.1, 1.1, -1.1, 1.1, -2, 2);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    glColor3f(0.6f, 1.0f, 0.6f);
    inputRX = -50;
    inputRZ = 30;
    loader._drawGL();
    inputRX = inputRZ = 0;
    platform::ImageRGBA img = context_->readPixels();
    platform::writePNG(img, testOutputPath("display-kit", "spaceship.png"));
    int lit = 0;
    for (size_t i = 0; i < img.pixels.size(); i += 4) lit += img.pixels[i + 1] > 100;
    EXPECT_GT(lit, 500);

    loader.timerFired();
    loader.timerFired();
    EXPECT_DOUBLE_EQ(outputX1, 1.0 / 3);
    AM3dsloader& shared = AM3dsloader::sharedAM3dsloader();
    EXPECT_GT(shared._object->polygons_qty, 0);
}

TEST(ShippedModelFile, IsWhatTheScriptMakes) {
    if (!programInstalled("python3")) GTEST_SKIP() << "no python3";
    std::string made = testOutputPath("display-kit/models", "spaceship-made.3DS");
    int status = -1;
    runCommand("python3 " + shellQuoted(XELO_SOURCE_DIR "/tools/make-spaceship.py") + " " +
                   shellQuoted(made) + " 2>&1",
               status);
    ASSERT_EQ(status, 0);
    auto read = [](const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    EXPECT_EQ(read(made), read(XELO_SOURCE_DIR "/resources/Models/spaceship.3DS"));
}
