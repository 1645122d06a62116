#pragma once
// Twelve fixed lighting materials for the OpenGL displays, chosen by number, and the
// additive look that materials 5..8 switch on. The kit keeps no state; the three copies
// (3D, 2D, EEG) behave alike. Main thread, with the display's context current.
namespace displaykit {
// Materials 1..12; any other number makes no OpenGL call at all.
void applyMaterial(int material);
// Dim diffuse and specular on both faces, ambient following the current colour, and
// every fragment added onto what is drawn (blending one, one).
void applyAdditiveLook();
// Whether applyMaterial(material) switches the additive look on (materials 5..8).
bool isAdditiveMaterial(int material);
}  // namespace displaykit

void setMaterial(int material);
void refraction_Bb();
void cropMaterialinit();
void setMaterial2D(int material);
void refraction_Bb2D();
void cropMaterialinit2D();
void setMaterial2DE(int material);
void refraction_Bb2DE();
void cropMaterialinit2DE();
