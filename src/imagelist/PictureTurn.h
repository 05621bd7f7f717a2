#pragma once

#include "BitmapTurns.h"
#include "platform/Codec.h"
#include "platform/Picture.h"
#include "platform/WriteOptions.h"

#include <string>

namespace lumigraf::imagelist {

// How a turned picture was written back.
enum class TurnWay {
    Lossless,  // a JPEG whose compressed blocks were laid out again, nothing decoded
    Reencoded, // a JPEG of a size that is not whole blocks: decoded, turned and
               // encoded at its own quality and sampling
    Animation, // an animated GIF, frame by frame
    Rewritten, // any other picture, in its own format with what its writer keeps
};

// One picture file turned or flipped in place. The picture is first laid out as the
// camera meant it to be seen (its EXIF Orientation), then turned; the file says
// Orientation 1 afterwards. Each write replaces the file atomically: a failure
// leaves the file as it was.
//
//   PictureTurn picture(path);            // throws when it does not load
//   picture.write({TurnKind::Rotate, 1}, PaletteMethod::Adapt);
class PictureTurn {
public:
    // Reads and decodes the file; throws Error naming it when it does not load.
    explicit PictureTurn(std::string path);

    const Picture& picture() const { return m_picture; }

    // Writes the file again turned. gifMethod reduces the frames of an animated GIF
    // to palettes. Throws Error naming the file; the file then stays as it was.
    TurnWay write(Turn turn, PaletteMethod gifMethod) const;

private:
    TurnWay writeJpeg(Turn turn) const;
    void writeAnimation(Turn turn, PaletteMethod gifMethod) const;
    void writeOther(Turn turn) const;

    std::string m_path;
    Bytes m_file;
    Picture m_picture;
};

} // namespace lumigraf::imagelist
