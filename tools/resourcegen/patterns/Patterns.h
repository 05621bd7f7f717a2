#pragma once

#include "../Image.h"

// Every pattern covers the whole picture: transparent in its opening, drawn at its
// border. All are drawn at the size given and stretched over the picture later.
namespace lumigraf::resourcegen {

// Frames.cpp: mouldings
Image giltFrame(int width, int height);
Image walnutFrame(int width, int height);
Image oakFrame(int width, int height);
Image galleryFrame(int width, int height);
// Mats.cpp: mats, borders and lines
Image roundedPassePartout(int width, int height);
Image floatingShadow(int width, int height);
Image roundedCorners(int width, int height);
Image doubleLine(int width, int height);
// PaperEdges.cpp: paper and card
Image tornPaper(int width, int height);
Image postageStamp(int width, int height);
Image instantPrint(int width, int height);
Image albumCorners(int width, int height);
// Film.cpp
Image filmStrip(int width, int height);
// Edges.cpp: soft and painted edges
Image blackVignette(int width, int height);
Image whiteVignette(int width, int height);
Image brushEdge(int width, int height);

} // namespace lumigraf::resourcegen
