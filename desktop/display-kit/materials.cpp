#include "desktop/display-kit/materials.h"

#include <GL/gl.h>

#include <array>
#include <iterator>

namespace displaykit {

namespace {

using Rgba = std::array<GLfloat, 4>;
struct Material {
    Rgba ambient;
    Rgba specular;
    GLfloat shininess;
    Rgba emission;
    bool additive;
};

constexpr Rgba kDiffuse = {0.1f, 0.5f, 0.8f, 1.0f};
constexpr Rgba kAdditiveDiffuseSpecular = {0.1f, 0.1f, 0.1f, 1.0f};
constexpr Rgba kBlack = {0, 0, 0, 1}, kWhite = {1, 1, 1, 1}, kYellow = {0.8f, 0.8f, 0.2f, 1},
               kGrey = {0.7f, 0.7f, 0.7f, 1}, kGlow = {0.3f, 0.2f, 0.2f, 0};

constexpr Material kMaterials[] = {
    {kBlack, kBlack, 0, kBlack, false},    // 1
    {kBlack, kWhite, 5, kBlack, false},    // 2
    {kBlack, kWhite, 100, kBlack, false},  // 3
    {kBlack, kBlack, 0, kGlow, false},     // 4
    {kYellow, kBlack, 0, kBlack, true},    // 5
    {kYellow, kWhite, 5, kBlack, true},    // 6
    {kYellow, kWhite, 100, kBlack, true},  // 7
    {kYellow, kBlack, 0, kGlow, true},     // 8
    {kBlack, kWhite, 100, kBlack, false},  // 9, the same as 3
    {kGrey, kWhite, 5, kBlack, false},     // 10
    {kGrey, kWhite, 100, kBlack, false},   // 11
    {kGrey, kBlack, 0, kGlow, false},      // 12
};
static_assert(std::size(kMaterials) == 12);

}  // namespace

void applyMaterial(int material) {
    if (material < 1 || material > static_cast<int>(std::size(kMaterials))) return;
    const Material& m = kMaterials[material - 1];
    glDisable(GL_COLOR_MATERIAL);
    glDisable(GL_BLEND);
    const GLfloat shininess[4] = {m.shininess, 0, 0, 0};
    glMaterialfv(GL_FRONT, GL_AMBIENT, m.ambient.data());
    glMaterialfv(GL_FRONT, GL_DIFFUSE, kDiffuse.data());
    glMaterialfv(GL_FRONT, GL_SPECULAR, m.specular.data());
    glMaterialfv(GL_FRONT, GL_SHININESS, shininess);
    glMaterialfv(GL_FRONT, GL_EMISSION, m.emission.data());
    if (m.additive) applyAdditiveLook();
}

bool isAdditiveMaterial(int material) {
    return material >= 1 && material <= static_cast<int>(std::size(kMaterials)) &&
           kMaterials[material - 1].additive;
}

void applyAdditiveLook() {
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, kAdditiveDiffuseSpecular.data());
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, kAdditiveDiffuseSpecular.data());
    glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT);
    glEnable(GL_COLOR_MATERIAL);
    glBlendFunc(GL_ONE, GL_ONE);
    glEnable(GL_BLEND);
}

}  // namespace displaykit

void setMaterial(int material) { displaykit::applyMaterial(material); }
void refraction_Bb() { displaykit::applyAdditiveLook(); }
void cropMaterialinit() {}
void setMaterial2D(int material) { displaykit::applyMaterial(material); }
void refraction_Bb2D() { displaykit::applyAdditiveLook(); }
void cropMaterialinit2D() {}
void setMaterial2DE(int material) { displaykit::applyMaterial(material); }
void refraction_Bb2DE() { displaykit::applyAdditiveLook(); }
void cropMaterialinit2DE() {}
