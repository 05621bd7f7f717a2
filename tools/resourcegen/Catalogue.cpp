/*
 * Lists the textures and frame patterns as tables that pair a file name and a title with the
 * function that draws the picture. Looking up a table draws nothing; a picture is made when a
 * caller invokes an entry's draw pointer. To add one, write a drawing function with the matching
 * signature and add a row here.
 */
#include "Catalogue.h"

#include "patterns/Patterns.h"
#include "textures/Textures.h"

namespace lumigraf::resourcegen {

// The table is built on the first call and lives until the program ends, so callers may keep the
// reference. Each row gives its own edge length: the first one stands for oakTexture(512).
const std::vector<TextureItem>& textureCatalogue() {
    static const std::vector<TextureItem> items = {
        {"oak.jpg", "Oak", 512, oakTexture},
        {"walnut.jpg", "Walnut", 512, walnutTexture},
        {"handmade-paper.jpg", "Handmade paper", 512, handmadePaperTexture},
        {"kraft-paper.jpg", "Kraft paper", 512, kraftPaperTexture},
        {"parchment.jpg", "Parchment", 512, parchmentTexture},
        {"linen.jpg", "Linen", 512, linenTexture},
        {"canvas.jpg", "Canvas", 512, canvasTexture},
        {"burlap.jpg", "Burlap", 512, burlapTexture},
        {"velvet.jpg", "Velvet", 512, velvetTexture},
        {"marble-white.jpg", "White marble", 512, whiteMarbleTexture},
        {"marble-black.jpg", "Black marble", 512, blackMarbleTexture},
        {"slate.jpg", "Slate", 512, slateTexture},
        {"leather.jpg", "Leather", 512, leatherTexture},
        {"cork.jpg", "Cork", 512, corkTexture},
        {"brushed-aluminium.jpg", "Brushed aluminium", 512, brushedAluminiumTexture},
    };
    return items;
}

// Built once and kept, like the textures. Rows carry no size, because draw takes width and height
// and the header sets one size for all patterns, 1200 by 900.
const std::vector<PatternItem>& patternCatalogue() {
    static const std::vector<PatternItem> items = {
        {"gilt-frame.kvo", "Gilt frame", giltFrame},
        {"walnut-frame.kvo", "Walnut frame", walnutFrame},
        {"oak-frame.kvo", "Oak frame", oakFrame},
        {"gallery-frame.kvo", "Black frame, white mat", galleryFrame},
        {"passe-partout-rounded.kvo", "Rounded passe-partout", roundedPassePartout},
        {"floating-shadow.kvo", "Floating print", floatingShadow},
        {"rounded-corners.kvo", "Rounded corners", roundedCorners},
        {"double-line.kvo", "Double line", doubleLine},
        {"torn-paper.kvo", "Torn paper", tornPaper},
        {"postage-stamp.kvo", "Postage stamp", postageStamp},
        {"instant-print.kvo", "Instant print", instantPrint},
        {"album-corners.kvo", "Album corners", albumCorners},
        {"film-strip.kvo", "Film strip", filmStrip},
        {"vignette-black.kvo", "Black vignette", blackVignette},
        {"vignette-white.kvo", "White vignette", whiteVignette},
        {"brush-edge.kvo", "Brush edge", brushEdge},
    };
    return items;
}

} // namespace lumigraf::resourcegen
