// Materials read back from the OpenGL state, for every number the displays may pass.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "desktop/display-kit/materials.h"
#include "tests/display-kit/gl_fixture.h"

namespace {

using Rgba = std::array<GLfloat, 4>;

struct State {
    Rgba ambient, diffuse, specular, emission, backDiffuse;
    GLfloat shininess;
    bool blend, colorMaterial;
    GLint blendSrc, blendDst, colorMaterialFace, colorMaterialParameter;
};

State readState() {
    State s{};
    glGetMaterialfv(GL_FRONT, GL_AMBIENT, s.ambient.data());
    glGetMaterialfv(GL_FRONT, GL_DIFFUSE, s.diffuse.data());
    glGetMaterialfv(GL_FRONT, GL_SPECULAR, s.specular.data());
    glGetMaterialfv(GL_FRONT, GL_EMISSION, s.emission.data());
    glGetMaterialfv(GL_BACK, GL_DIFFUSE, s.backDiffuse.data());
    glGetMaterialfv(GL_FRONT, GL_SHININESS, &s.shininess);
    s.blend = glIsEnabled(GL_BLEND);
    s.colorMaterial = glIsEnabled(GL_COLOR_MATERIAL);
    glGetIntegerv(GL_BLEND_SRC, &s.blendSrc);
    glGetIntegerv(GL_BLEND_DST, &s.blendDst);
    glGetIntegerv(GL_COLOR_MATERIAL_FACE, &s.colorMaterialFace);
    glGetIntegerv(GL_COLOR_MATERIAL_PARAMETER, &s.colorMaterialParameter);
    return s;
}

// A state no material sets, so a call that does nothing shows.
void sentinelState() {
    const Rgba odd = {0.11f, 0.22f, 0.33f, 0.44f};
    glDisable(GL_COLOR_MATERIAL);
    for (GLenum p : {GL_AMBIENT, GL_DIFFUSE, GL_SPECULAR, GL_EMISSION})
        glMaterialfv(GL_FRONT_AND_BACK, p, odd.data());
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, 17);
    glColorMaterial(GL_FRONT, GL_EMISSION);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_BLEND);
    glColor4f(0.2f, 0.4f, 0.6f, 1.0f);
}

struct Expected {
    Rgba ambient, specular;
    GLfloat shininess;
    Rgba emission;
    bool additive;
};
constexpr Rgba kBlack = {0, 0, 0, 1}, kWhite = {1, 1, 1, 1}, kYellow = {0.8f, 0.8f, 0.2f, 1},
               kGrey = {0.7f, 0.7f, 0.7f, 1}, kGlow = {0.3f, 0.2f, 0.2f, 0};
const Expected kExpected[12] = {
    {kBlack, kBlack, 0, kBlack, false},   {kBlack, kWhite, 5, kBlack, false},
    {kBlack, kWhite, 100, kBlack, false}, {kBlack, kBlack, 0, kGlow, false},
    {kYellow, kBlack, 0, kBlack, true},   {kYellow, kWhite, 5, kBlack, true},
    {kYellow, kWhite, 100, kBlack, true}, {kYellow, kBlack, 0, kGlow, true},
    {kBlack, kWhite, 100, kBlack, false}, {kGrey, kWhite, 5, kBlack, false},
    {kGrey, kWhite, 100, kBlack, false},  {kGrey, kBlack, 0, kGlow, false},
};

}  // namespace

using Materials = GLContextTest;

TEST_F(Materials, EveryNumberOfEveryCopy) {
    using Setter = void (*)(int);
    const std::pair<const char*, Setter> copies[] = {
        {"setMaterial", setMaterial}, {"setMaterial2D", setMaterial2D}, {"setMaterial2DE", setMaterial2DE}};
    for (auto [name, set] : copies) {
        for (int m = -1; m <= 13; ++m) {
            SCOPED_TRACE(std::string(name) + " " + std::to_string(m));
            sentinelState();
            const State before = readState();
            set(m);
            const State after = readState();
            if (m < 1 || m > 12) {
                // No call at all: everything as the caller left it.
                EXPECT_EQ(after.ambient, before.ambient);
                EXPECT_EQ(after.diffuse, before.diffuse);
                EXPECT_EQ(after.shininess, before.shininess);
                EXPECT_TRUE(after.blend);
                EXPECT_EQ(after.blendSrc, GL_SRC_ALPHA);
                EXPECT_FALSE(after.colorMaterial);
                continue;
            }
            const Expected& e = kExpected[m - 1];
            EXPECT_EQ(after.shininess, e.shininess);
            EXPECT_EQ(after.emission, e.emission);
            if (!e.additive) {
                EXPECT_EQ(after.ambient, e.ambient);
                EXPECT_EQ(after.diffuse, (Rgba{0.1f, 0.5f, 0.8f, 1.0f}));
                EXPECT_EQ(after.specular, e.specular);
                EXPECT_FALSE(after.blend);
                EXPECT_FALSE(after.colorMaterial);
                continue;
            }
            // The additive look: dim diffuse and specular on both faces, ambient following
            // the current colour, fragments added.
            EXPECT_EQ(after.diffuse, (Rgba{0.1f, 0.1f, 0.1f, 1.0f}));
            EXPECT_EQ(after.backDiffuse, (Rgba{0.1f, 0.1f, 0.1f, 1.0f}));
            EXPECT_EQ(after.specular, (Rgba{0.1f, 0.1f, 0.1f, 1.0f}));
            glColor4f(0.3f, 0.5f, 0.7f, 1.0f);
            EXPECT_EQ(readState().ambient, (Rgba{0.3f, 0.5f, 0.7f, 1.0f}));
            EXPECT_TRUE(after.blend);
            EXPECT_EQ(after.blendSrc, GL_ONE);
            EXPECT_EQ(after.blendDst, GL_ONE);
            EXPECT_TRUE(after.colorMaterial);
            EXPECT_EQ(after.colorMaterialFace, GL_FRONT_AND_BACK);
            EXPECT_EQ(after.colorMaterialParameter, GL_AMBIENT);
        }
    }
}

TEST_F(Materials, APlainMaterialCancelsTheAdditiveLook) {
    sentinelState();
    setMaterial(6);
    setMaterial(2);
    State s = readState();
    EXPECT_FALSE(s.blend);
    EXPECT_FALSE(s.colorMaterial);
    EXPECT_EQ(s.specular, kWhite);
    // 9 leaves what 3 leaves.
    setMaterial(9);
    State nine = readState();
    setMaterial(3);
    State three = readState();
    EXPECT_EQ(nine.ambient, three.ambient);
    EXPECT_EQ(nine.specular, three.specular);
    EXPECT_EQ(nine.shininess, three.shininess);
    EXPECT_EQ(nine.emission, three.emission);
}
