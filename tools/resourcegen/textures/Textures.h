#pragma once

#include "../Image.h"

// Every texture is square, drawn on the unit torus so that it tiles without a seam.
namespace lumigraf::resourcegen {

// Wood.cpp
Image oakTexture(int size);
Image walnutTexture(int size);
// Paper.cpp
Image handmadePaperTexture(int size);
Image kraftPaperTexture(int size);
Image parchmentTexture(int size);
// Fabric.cpp
Image linenTexture(int size);
Image canvasTexture(int size);
Image burlapTexture(int size);
Image velvetTexture(int size);
// Stone.cpp
Image whiteMarbleTexture(int size);
Image blackMarbleTexture(int size);
Image slateTexture(int size);
// Surfaces.cpp
Image leatherTexture(int size);
Image corkTexture(int size);
Image brushedAluminiumTexture(int size);

} // namespace lumigraf::resourcegen
